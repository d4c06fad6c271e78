# Runs a scenario that must stop with exit status 2 and checks its message.
# The script's first line reads "# halt: TEXT"; the output must contain TEXT.
#   cmake -DRUNNER=… -DSCRIPT=… [-DSCENE=…] -P run_halting_scenario.cmake
file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
string(REGEX REPLACE "^# halt: " "" wanted "${first}")
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME)
set(scene_args "")
if(SCENE)
  set(scene_args --scene ${SCENE})
endif()
execute_process(COMMAND ${RUNNER} --headless --script ${name} ${scene_args} WORKING_DIRECTORY ${dir}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 2)
  message(FATAL_ERROR "expected exit status 2, got ${status}")
endif()
string(FIND "${out}" "${wanted}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the output does not say: ${wanted}")
endif()
