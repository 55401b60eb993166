# The built program started where there is no display: one line on stderr
# naming what is missing, nothing on stdout, exit status 1, and no records
# folder made in the home it was given.
#   cmake -DPROGRAM=... -DHOME_DIR=... -P no_display.cmake

set(failures "")
file(REMOVE_RECURSE ${HOME_DIR})
file(MAKE_DIRECTORY ${HOME_DIR})
foreach(case "none|neither DISPLAY nor WAYLAND_DISPLAY is set"
             "DISPLAY=:9317|the X display ':9317' cannot be opened and WAYLAND_DISPLAY is not set"
             "QT_QPA_PLATFORM=xcb|DISPLAY is not set")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 setting)
  list(GET parts 1 why)
  set(extra)
  if(NOT setting STREQUAL "none")
    set(extra ${setting})
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            --unset=QT_QPA_PLATFORM --unset=XDG_DATA_HOME HOME=${HOME_DIR} ${extra} ${PROGRAM}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  set(expected "skorvane: no display to show the game on: ${why}\n")
  if(NOT rc STREQUAL "1" OR NOT out STREQUAL "" OR NOT err STREQUAL expected)
    string(APPEND failures "${setting}: status [${rc}], stdout [${out}], stderr [${err}], want 1 and [${expected}]\n")
  endif()
endforeach()
file(GLOB left RELATIVE ${HOME_DIR} ${HOME_DIR}/* ${HOME_DIR}/.*)
if(left)
  string(APPEND failures "the home folder holds ${left}\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "without a display the program says so and ends with status 1")
