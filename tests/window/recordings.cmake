# The recorder as the window feeds it, without a display.
add_executable(wh_window_recorded_input ${CMAKE_CURRENT_LIST_DIR}/recorded_input_test.cpp)
target_link_libraries(wh_window_recorded_input PRIVATE wh_window GTest::gtest GTest::gtest_main)
target_include_directories(wh_window_recorded_input PRIVATE ${PROJECT_SOURCE_DIR}/tests)
add_test(NAME window.recorded_input COMMAND wh_window_recorded_input)

# Recordings made in the real window on a virtual display and replayed headless, one ctest test
# each so they run side by side (each on its own display): three played by synthetic input
# (xdotool), one by a script in the window (rewarded_advert_recorded.scn).
add_executable(wh_window_recordings ${CMAKE_CURRENT_LIST_DIR}/recordings_test.cpp)
target_link_libraries(wh_window_recordings PRIVATE wh_driver GTest::gtest GTest::gtest_main)
target_include_directories(wh_window_recordings PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(wh_window_recordings PRIVATE WH_WILDHAUL="$<TARGET_FILE:wildhaul>"
                                                        WH_WINDOW_SCRIPTS="${CMAKE_CURRENT_LIST_DIR}")
add_dependencies(wh_window_recordings wildhaul wildhaul-window)
foreach(recording ATransportDriveWithAnAnimalStop AFeedingLevelOnFoot AGarageDragAndPurchase ARewardedAdvert)
  add_test(NAME window.recordings.${recording}
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_under_xvfb.sh $<TARGET_FILE:wh_window_recordings>
                   --gtest_filter=WindowRecordings.${recording}*)
  set_tests_properties(window.recordings.${recording} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
                       ENVIRONMENT "${window_env};WH_RECORDINGS=${CMAKE_BINARY_DIR}/recordings")
endforeach()
