# Runs a host once in a fresh directory and checks its exit status, its
# standard error and the files it must not have made. List arguments
# arrive joined with "|".
#   EMULATOR (may be empty), HOST, ARGS, WORK, PREPARE ("empty:NAME", a
#   0-byte file), STATUS, ERR_REGEX, ABSENT
cmake_minimum_required(VERSION 3.21)
foreach(name EMULATOR ARGS PREPARE ABSENT)
  string(REPLACE "|" ";" ${name} "${${name}}")
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(step IN LISTS PREPARE)
  string(REGEX REPLACE "^empty:" "" name "${step}")
  file(WRITE "${WORK}/${name}" "")
endforeach()
execute_process(COMMAND ${EMULATOR} "${HOST}" ${ARGS}
  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(shown "stdout:\n${out}\nstderr:\n${err}")
if(NOT "${status}" STREQUAL "${STATUS}")
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\n${shown}")
endif()
if(NOT err MATCHES "${ERR_REGEX}")
  message(FATAL_ERROR "standard error does not match ${ERR_REGEX}\n${shown}")
endif()
foreach(name IN LISTS ABSENT)
  if(EXISTS "${WORK}/${name}")
    message(FATAL_ERROR "${name} was written\n${shown}")
  endif()
endforeach()
