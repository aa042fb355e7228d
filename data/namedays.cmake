# The name-day table jmeniny.txt, generated into the data folder from the UTF-8
# source table kept here.
set(VELOTAMIX_NAMEDAY_SOURCE ${CMAKE_CURRENT_LIST_DIR}/czech-namedays.tsv)
add_custom_command(
  OUTPUT ${VELOTAMIX_DATA_DIR}/jmeniny.txt
  COMMAND mkjmeniny ${VELOTAMIX_NAMEDAY_SOURCE} ${VELOTAMIX_DATA_DIR}/jmeniny.txt
  DEPENDS mkjmeniny ${VELOTAMIX_NAMEDAY_SOURCE}
  COMMENT "Writing the name-day table jmeniny.txt"
  VERBATIM)
add_custom_target(jmeniny_txt ALL DEPENDS ${VELOTAMIX_DATA_DIR}/jmeniny.txt)
