velotamix_add_test(test_profilefile SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_profilefile.cpp
                   LIBS velotamix_profile velotamix_text)
velotamix_add_test(test_placement SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_placement.cpp
                   LIBS velotamix_placement velotamix_text)
target_compile_definitions(test_placement PRIVATE
  FUZZ_CORPUS_DIR="${PROJECT_SOURCE_DIR}/fuzz/corpus")
