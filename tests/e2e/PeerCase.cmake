# Runs one editing task through zarvo-xml and through xmlstarlet and
# checks that both give the same tree once whitespace-only text is set
# aside: zarvo-xml fits new markup to the file's indentation, xmlstarlet
# adds none. Both results are put through xmlstarlet itself (whitespace-only
# text deleted, then canonical XML), so quoting, attribute order and empty
# tags do not count. List arguments arrive joined with "|".
#   TOOL, EMULATOR (may be empty), WORK, DATA, ARGS (zarvo-xml, result on
#   standard output), PEER_ARGS (xmlstarlet, the same), PEER (xmlstarlet,
#   or a NOTFOUND value: the case is then reported as skipped)
cmake_minimum_required(VERSION 3.25)
if(NOT PEER)
  message(FATAL_ERROR "e2e-skip: xmlstarlet is not installed")
endif()
foreach(name EMULATOR DATA ARGS PEER_ARGS)
  string(REPLACE "|" ";" ${name} "${${name}}")
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(dir IN LISTS DATA)
  file(GLOB files "${dir}/*")
  file(COPY ${files} DESTINATION "${WORK}")
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK}"
    OUTPUT_FILE "${WORK}/${what}.xml" ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: exit status ${status}\n${err}")
  endif()
  # The tree without whitespace-only text, canonical.
  execute_process(COMMAND "${PEER}" ed -d "//text()[normalize-space()='']" "${what}.xml"
    WORKING_DIRECTORY "${WORK}" OUTPUT_FILE "${WORK}/${what}.bare.xml" RESULT_VARIABLE status)
  # (c14n says on standard error that it cannot load an external DTD.)
  execute_process(COMMAND "${PEER}" c14n "${what}.bare.xml"
    WORKING_DIRECTORY "${WORK}" OUTPUT_FILE "${WORK}/${what}.c14n" RESULT_VARIABLE c14n
    ERROR_VARIABLE ignored)
  if(NOT status EQUAL 0 OR NOT c14n EQUAL 0)
    message(FATAL_ERROR "${what}: xmlstarlet cannot read the result ${what}.xml")
  endif()
endfunction()

run(zarvo ${EMULATOR} "${TOOL}" ${ARGS})
run(peer "${PEER}" ${PEER_ARGS})
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
  "${WORK}/zarvo.c14n" "${WORK}/peer.c14n" RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND diff -u "${WORK}/peer.c14n" "${WORK}/zarvo.c14n"
    OUTPUT_VARIABLE diff_text)
  message(FATAL_ERROR "zarvo-xml (+) and xmlstarlet (-) give different trees\n${diff_text}")
endif()
