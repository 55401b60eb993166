# The built program answers --version, --help and an unknown option by itself,
# without a display: no X server, no Wayland, no Qt platform named.
# Its version is the one debian/changelog's top entry names, as dpkg reads it.
#   cmake -DPROGRAM=... -DCHANGELOG=.../debian/changelog -DREPLAY=... -DSCRATCH=<folder>
#         -P program_options.cmake

function(run_program out_rc out_stdout out_stderr)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            --unset=QT_QPA_PLATFORM ${PROGRAM} ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 20)
  set(${out_rc} "${rc}" PARENT_SCOPE)
  set(${out_stdout} "${stdout}" PARENT_SCOPE)
  set(${out_stderr} "${stderr}" PARENT_SCOPE)
endfunction()

find_program(parse_changelog dpkg-parsechangelog REQUIRED)
execute_process(COMMAND ${parse_changelog} -l ${CHANGELOG} -S Version
  OUTPUT_VARIABLE VERSION OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

set(failures "")
macro(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    string(APPEND failures "${what}: got [${actual}], want [${expected}]\n")
  endif()
endmacro()
macro(expect_in what text part)
  string(FIND "${text}" "${part}" at)
  if(at EQUAL -1)
    string(APPEND failures "${what}: [${part}] not in [${text}]\n")
  endif()
endmacro()

run_program(rc out err --version)
expect("--version status" "${rc}" "0")
expect("--version output" "${out}" "Skorvane! ${VERSION}\n")
expect("--version errors" "${err}" "")

run_program(rc out err --help)
expect("--help status" "${rc}" "0")
expect("--help errors" "${err}" "")
foreach(option "usage: skorvane" "--seed N" "--version" "--help")
  expect_in("--help output" "${out}" "${option}")
endforeach()
set(usage "${out}")

run_program(rc out err --no-such-option)
expect("unknown option status" "${rc}" "2")
expect("unknown option output" "${out}" "")
expect("unknown option errors" "${err}" "skorvane: unknown option '--no-such-option'\n${usage}")

# A replay is verified headless too: proved (0), or not a replay at all (2).
run_program(rc out err --verify-replay ${REPLAY})
expect("--verify-replay status" "${rc}" "0")
expect_in("--verify-replay output" "${out}" "PROVED")
run_program(rc out err --verify-replay ${PROGRAM})
expect("--verify-replay of a program status" "${rc}" "2")
expect_in("--verify-replay of a program errors" "${err}" "not a Skorvane! replay")

# A FIFO named as the replay is refused at once, never waited on for a writer.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND mkfifo ${SCRATCH}/pipe.replay COMMAND_ERROR_IS_FATAL ANY)
run_program(rc out err --verify-replay ${SCRATCH}/pipe.replay)
expect("--verify-replay of a FIFO status" "${rc}" "2")
expect("--verify-replay of a FIFO errors" "${err}"
       "skorvane: cannot read the replay ${SCRATCH}/pipe.replay: not a regular file\n")
file(REMOVE_RECURSE ${SCRATCH})

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "--version, --help, --verify-replay (of a FIFO too) and an unknown option answered without a display")
