# The recorder as the window feeds it, without a display.
add_executable(wh_window_recorded_input ${CMAKE_CURRENT_LIST_DIR}/recorded_input_test.cpp)
target_link_libraries(wh_window_recorded_input PRIVATE wh_window GTest::gtest GTest::gtest_main)
target_include_directories(wh_window_recorded_input PRIVATE ${PROJECT_SOURCE_DIR}/tests)
add_test(NAME window.recorded_input COMMAND wh_window_recorded_input)
