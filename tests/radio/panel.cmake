# Tests of the radio's logic and widgets that need no audio engine.
velotamix_add_test(test_stationlist SOURCES test_stationlist.cpp LIBS velotamix_radio)
add_dependencies(test_stationlist radiostations_txt)
velotamix_add_test(test_presets SOURCES test_presets.cpp LIBS velotamix_radio)
velotamix_add_test(test_nowplaying SOURCES test_nowplaying.cpp LIBS velotamix_radio)
velotamix_add_test(test_knob SOURCES test_knob.cpp LIBS velotamix_radio_ui)
target_compile_definitions(test_stationlist PRIVATE
  STATION_SOURCE="${PROJECT_SOURCE_DIR}/data/czech-radio-stations.tsv")

# The radio panel on a plain frame with a real engine session, which plays
# into a PulseAudio server of the test's own.
velotamix_add_test(test_mute SOURCES test_mute.cpp LIBS velotamix_radio_ui velotamix_radio_testing)
velotamix_add_test(test_radio_panel SOURCES test_radio_panel.cpp
  LIBS velotamix_radio_ui velotamix_radio_testing velotamix_core_ui)
