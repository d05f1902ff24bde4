# Runs the host check and compares its transcript with the committed one
# and the debugger output it predicted with what the channel received.
#   LAUNCH    the command, "|"-separated (emulator and debugger host first)
#   WORK      scratch directory, the command's working directory
#   EXPECTED  the committed transcript; without it the host's own checks
#             (its exit status) decide
#   CHANNEL   "stderr", or the file the debugger host writes
string(REPLACE "|" ";" launch "${LAUNCH}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${launch}
  WORKING_DIRECTORY "${WORK}"
  OUTPUT_FILE "${WORK}/stdout.txt"
  ERROR_FILE "${WORK}/stderr.txt"
  RESULT_VARIABLE status)
if(CHANNEL STREQUAL "stderr")
  set(channel "${WORK}/stderr.txt")
else()
  set(channel "${WORK}/${CHANNEL}")
endif()
foreach(f transcript.txt expected-debug.bin)
  if(NOT EXISTS "${WORK}/${f}")
    file(WRITE "${WORK}/${f}" "")
  endif()
endforeach()
file(READ "${WORK}/transcript.txt" transcript)
file(READ "${WORK}/stderr.txt" errors)
message("${transcript}")
if(NOT status EQUAL 0)
  file(READ "${WORK}/stdout.txt" output)
  message(FATAL_ERROR "host check exited with ${status}\n${output}${errors}")
endif()
set(differs 0)
if(EXPECTED)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
    "${EXPECTED}" "${WORK}/transcript.txt" RESULT_VARIABLE differs)
endif()
if(differs)
  file(READ "${EXPECTED}" expected)
  message(FATAL_ERROR "transcript differs from ${EXPECTED}:\n${expected}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
  "${WORK}/expected-debug.bin" "${channel}" RESULT_VARIABLE differs)
if(differs)
  file(READ "${WORK}/expected-debug.bin" want)
  file(READ "${channel}" got)
  message(FATAL_ERROR
    "debugger output differs\n--- expected:\n${want}\n--- received:\n${got}")
endif()
file(READ "${channel}" got)
message("debugger output as expected:\n${got}")
