# The radio panel's parts that need no audio engine: the station list and its
# selection, the presets, the volume knob and mute. The window wires them to
# the engine.
add_library(velotamix_radiopanel STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Knob.cpp ${CMAKE_CURRENT_LIST_DIR}/Knob.h
  ${CMAKE_CURRENT_LIST_DIR}/KnobPicture.cpp ${CMAKE_CURRENT_LIST_DIR}/KnobPicture.h
  ${CMAKE_CURRENT_LIST_DIR}/Mute.cpp ${CMAKE_CURRENT_LIST_DIR}/Mute.h
  ${CMAKE_CURRENT_LIST_DIR}/Presets.cpp ${CMAKE_CURRENT_LIST_DIR}/Presets.h
  ${CMAKE_CURRENT_LIST_DIR}/StationList.cpp ${CMAKE_CURRENT_LIST_DIR}/StationList.h)
target_include_directories(velotamix_radiopanel PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(velotamix_radiopanel PUBLIC Qt6::Widgets velotamix_art velotamix_text velotamix_store)
