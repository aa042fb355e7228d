# The default station list radiostations.txt, generated into the data folder
# from the UTF-8 source table kept here, so the radio plays on first start.
set(VELOTAMIX_STATION_SOURCE ${CMAKE_CURRENT_LIST_DIR}/czech-radio-stations.tsv)
add_custom_command(
  OUTPUT ${VELOTAMIX_DATA_DIR}/radiostations.txt
  COMMAND mkstations ${VELOTAMIX_STATION_SOURCE} ${VELOTAMIX_DATA_DIR}/radiostations.txt
  DEPENDS mkstations ${VELOTAMIX_STATION_SOURCE}
  COMMENT "Writing the default station list radiostations.txt"
  VERBATIM)
add_custom_target(radiostations_txt ALL DEPENDS ${VELOTAMIX_DATA_DIR}/radiostations.txt)
