# Runs zarvo-xml once for an end-to-end case and checks what it did:
# standard output byte for byte against an expected file (or a pattern),
# standard error, the exit status, and files it wrote or must have left
# alone. List arguments arrive joined with "|".
#
#   TOOL, EMULATOR (may be empty), WORK, DATA (directories to copy in),
#   ARGS, STDIN, STATUS (default 0), EXPECT_OUT, OUT_REGEX, EXPECT_ERR,
#   ERR_REGEX, UNCHANGED (files that must equal their originals in DATA:
#   "name", or "written=name" for a file written under another name),
#   EXPECT_FILES ("written=name": written must equal EXPECTED_DIR/name),
#   EDIT_ORIGINAL, EDIT_RESULT, EDIT_SPANS (EDIT_RESULT must be
#   EDIT_ORIGINAL with the one occurrence of the text in EDIT_SPANS.old
#   replaced by the text in EDIT_SPANS.new),
#   PREPARE (made in the scratch directory before the run: "dir:NAME", an
#   empty directory; "sparse:NAME:SIZE", a file of SIZE zero bytes that
#   takes no disk space; "noaccess:NAME", a file that may not be read; the
#   tool then runs as user nobody when the tests run as root, since root
#   reads every file), MEMORY_LIMIT (bytes of address space, native runs
#   only: a 32-bit program under the emulator has less than that anyway),
#   ABSENT (files the run must not have made).
cmake_minimum_required(VERSION 3.25)

function(fail message)
  message(FATAL_ERROR "${message}")
endfunction()

foreach(name EMULATOR DATA ARGS UNCHANGED PREPARE ABSENT)
  string(REPLACE "|" ";" ${name} "${${name}}")
endforeach()
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(dir IN LISTS DATA)
  file(GLOB files "${dir}/*")
  file(COPY ${files} DESTINATION "${WORK}")
endforeach()

set(wrapper)
foreach(step IN LISTS PREPARE)
  string(REPLACE ":" ";" parts "${step}")
  list(GET parts 0 what)
  list(GET parts 1 name)
  if(what STREQUAL "dir")
    file(MAKE_DIRECTORY "${WORK}/${name}")
  elseif(what STREQUAL "sparse")
    list(GET parts 2 size)
    execute_process(COMMAND truncate -s ${size} "${WORK}/${name}" RESULT_VARIABLE failed)
    if(failed)
      fail("cannot make the sparse file ${name}")
    endif()
  elseif(what STREQUAL "noaccess")
    file(WRITE "${WORK}/${name}" "<secret/>")
    file(CHMOD "${WORK}/${name}" PERMISSIONS OWNER_WRITE)
    execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(uid STREQUAL "0")
      set(wrapper setpriv --reuid=65534 --regid=65534 --clear-groups)
      # nobody must reach the tool; a build tree under a private home
      # cannot show the case, which is then reported as skipped.
      execute_process(COMMAND ${wrapper} test -x "${TOOL}" RESULT_VARIABLE unreachable)
      if(unreachable)
        message(FATAL_ERROR "e2e-skip: user nobody cannot run ${TOOL}")
      endif()
    endif()
  else()
    fail("unknown PREPARE step ${step}")
  endif()
endforeach()
if(MEMORY_LIMIT AND NOT EMULATOR)
  set(wrapper prlimit --as=${MEMORY_LIMIT})
endif()

set(input_option)
if(STDIN)
  set(input_option INPUT_FILE "${STDIN}")
endif()
execute_process(
  COMMAND ${wrapper} ${EMULATOR} "${TOOL}" ${ARGS}
  WORKING_DIRECTORY "${WORK}"
  ${input_option}
  OUTPUT_FILE "${WORK}/stdout.txt"
  ERROR_FILE "${WORK}/stderr.txt"
  RESULT_VARIABLE status)
file(READ "${WORK}/stdout.txt" out)
file(READ "${WORK}/stderr.txt" err)
set(shown "stdout:\n${out}\nstderr:\n${err}")

if(NOT "${status}" STREQUAL "${STATUS}")
  fail("exit status ${status}, expected ${STATUS}\n${shown}")
endif()
if(EXPECT_OUT)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                  "${WORK}/stdout.txt" "${EXPECT_OUT}" RESULT_VARIABLE differs)
  if(differs)
    execute_process(COMMAND diff -u "${EXPECT_OUT}" "${WORK}/stdout.txt"
                    OUTPUT_VARIABLE diff_text)
    fail("standard output differs from ${EXPECT_OUT}\n${diff_text}\n${shown}")
  endif()
endif()
if(OUT_REGEX AND NOT out MATCHES "${OUT_REGEX}")
  fail("standard output does not match ${OUT_REGEX}\n${shown}")
endif()
if(EXPECT_ERR)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                  "${WORK}/stderr.txt" "${EXPECT_ERR}" RESULT_VARIABLE differs)
  if(differs)
    fail("standard error differs from ${EXPECT_ERR}\n${shown}")
  endif()
endif()
if(ERR_REGEX AND NOT err MATCHES "${ERR_REGEX}")
  fail("standard error does not match ${ERR_REGEX}\n${shown}")
endif()

# "name" must equal its copy from DATA; "written=name" must equal name
# from DATA byte for byte.
foreach(entry IN LISTS UNCHANGED)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 written)
  list(GET pair -1 name)
  set(original)
  foreach(dir IN LISTS DATA)
    if(EXISTS "${dir}/${name}")
      set(original "${dir}/${name}")
    endif()
  endforeach()
  if(NOT original OR NOT EXISTS "${WORK}/${written}")
    fail("${written} or the original ${name} is missing\n${shown}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                  "${WORK}/${written}" "${original}" RESULT_VARIABLE differs)
  if(differs)
    fail("${written} differs from ${name}\n${shown}")
  endif()
endforeach()

foreach(name IN LISTS ABSENT)
  if(EXISTS "${WORK}/${name}")
    fail("${name} was written, but must not have been\n${shown}")
  endif()
endforeach()

# "written=name": a file the tool wrote must equal expected/name.
string(REPLACE "|" ";" EXPECT_FILES "${EXPECT_FILES}")
foreach(entry IN LISTS EXPECT_FILES)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 written)
  list(GET pair 1 name)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                  "${WORK}/${written}" "${EXPECTED_DIR}/${name}" RESULT_VARIABLE differs)
  if(differs)
    fail("${written} differs from expected/${name}\n${shown}")
  endif()
endforeach()

if(EDIT_RESULT)
  # Built from the original by replacing the one edited span; every other
  # byte must come out of the tool unchanged.
  file(READ "${EDIT_ORIGINAL}" original)
  file(READ "${EDIT_SPANS}.old" EDIT_OLD)
  file(READ "${EDIT_SPANS}.new" EDIT_NEW)
  string(FIND "${original}" "${EDIT_OLD}" at)
  string(FIND "${original}" "${EDIT_OLD}" last REVERSE)
  if(at EQUAL -1 OR NOT at EQUAL last)
    fail("the edited span must occur exactly once in ${EDIT_ORIGINAL}")
  endif()
  string(LENGTH "${EDIT_OLD}" old_length)
  math(EXPR behind "${at} + ${old_length}")
  string(SUBSTRING "${original}" 0 ${at} before)
  string(SUBSTRING "${original}" ${behind} -1 after)
  file(WRITE "${WORK}/expected-edit.txt" "${before}${EDIT_NEW}${after}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                  "${WORK}/${EDIT_RESULT}" "${WORK}/expected-edit.txt"
                  RESULT_VARIABLE differs)
  if(differs)
    execute_process(COMMAND diff -u "${WORK}/expected-edit.txt" "${WORK}/${EDIT_RESULT}"
                    OUTPUT_VARIABLE diff_text)
    fail("${EDIT_RESULT} is not the original with only the edited span changed\n"
         "${diff_text}\n${shown}")
  endif()
endif()
