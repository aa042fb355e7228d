velotamix_add_test(test_art SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_art.cpp LIBS velotamix_art)
# The test reads the bitmaps skingen writes into the data folder.
add_dependencies(test_art skin_pictures)
