# The placement file: the INI file layer and the window placement logic.
add_library(velotamix_placement STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ProfileFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileFile.h
  ${CMAKE_CURRENT_LIST_DIR}/Placement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Placement.h)
target_include_directories(velotamix_placement PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(velotamix_placement PUBLIC Qt6::Core velotamix_text)
