# Tests of the radio panel's parts that need no audio engine.
velotamix_add_test(test_stationlist SOURCES test_stationlist.cpp LIBS velotamix_radiopanel)
add_dependencies(test_stationlist radiostations_txt)
velotamix_add_test(test_presets SOURCES test_presets.cpp LIBS velotamix_radiopanel)
velotamix_add_test(test_knob SOURCES test_knob.cpp LIBS velotamix_radiopanel)
velotamix_add_test(test_mute SOURCES test_mute.cpp LIBS velotamix_radiopanel)
target_compile_definitions(test_stationlist PRIVATE
  STATION_SOURCE="${PROJECT_SOURCE_DIR}/data/czech-radio-stations.tsv")
