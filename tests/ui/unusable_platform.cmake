# The built program asked for a platform plugin it cannot use: one line on
# stderr saying so, with every name escaped, nothing on stdout, exit status 1
# (never Qt's abort, 134), and no records folder made in the home it was given.
#   cmake -DPROGRAM=... -DHOME_DIR=... -P unusable_platform.cmake

string(ASCII 27 esc)
set(failures "")
file(REMOVE_RECURSE ${HOME_DIR})
file(MAKE_DIRECTORY ${HOME_DIR})
set(installed "; installed: [a-z, ]*offscreen[a-z, ]*")
# Runs the program with `setting` in its environment and `arguments`; its one
# line must match `expected`.
function(expect_one_line setting arguments expected)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            --unset=XDG_DATA_HOME HOME=${HOME_DIR} "${setting}" ${PROGRAM} ${arguments}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  string(REGEX MATCHALL "\n" ends "${err}")
  list(LENGTH ends lines)
  string(FIND "${err}" "${esc}" raw)
  if(NOT rc STREQUAL "1" OR NOT out STREQUAL "" OR NOT lines EQUAL 1
     OR NOT err MATCHES "${expected}\n$" OR NOT raw EQUAL -1)
    set(failures "${failures}${setting} ${arguments}: status [${rc}], stdout [${out}], stderr [${err}], want 1 and one line matching [${expected}]\n" PARENT_SCOPE)
  endif()
endfunction()

expect_one_line("QT_QPA_PLATFORM=garbage" ""
  "^skorvane: the platform plugin 'garbage' \\(named by QT_QPA_PLATFORM\\) cannot be used: it is not installed${installed}")
expect_one_line("QT_QPA_PLATFORM=offscreen" "-platform;garbage"
  "^skorvane: the platform plugin 'garbage' \\(named by -platform\\) cannot be used: it is not installed${installed}")
expect_one_line("QT_QPA_PLATFORM=wayland;gar${esc}[31mbage" ""
  "^skorvane: none of the platform plugins 'wayland', 'gar\\\\x1B\\[31mbage' \\(named by QT_QPA_PLATFORM\\) can be used: they are not installed${installed}")
expect_one_line("QT_QPA_PLATFORM=;" ""
  "^skorvane: the platform '.' \\(named by QT_QPA_PLATFORM\\) names no platform plugin${installed}")
# Installed but without a screen to start on (linuxfb comes with Qt's GUI
# library; where it does not, it is refused as not installed).
expect_one_line("QT_QPA_PLATFORM=linuxfb:fb=/nonexistent/fb0" ""
  "^skorvane: the platform plugin 'linuxfb:fb=/nonexistent/fb0' cannot (be started: it has no screen to show the game on|be used: it is not installed)[^\n]*")
file(GLOB left RELATIVE ${HOME_DIR} ${HOME_DIR}/* ${HOME_DIR}/.*)
if(left)
  string(APPEND failures "the home folder holds ${left}\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "a platform plugin that cannot be used is said in one line, status 1")
