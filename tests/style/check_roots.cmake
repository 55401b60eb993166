# Every C++ file of the project names its includes from the repository root
# and keeps its namespaces under skorvane.
#   cmake -DROOT=<source folder> -P check_roots.cmake
# The files are found as the layout check finds them (project_files.cmake).
# - A quoted include names a file from the root: its first folder is one of
#   the project's top folders, it exists there, and it takes no "." or ".."
#   step. The exceptions are the headers the build generates: the version, the
#   rules' digest and the golden matches' lines.
# - A named namespace is skorvane, begins with skorvane:: or is opened inside
#   one of those. Namespaces are followed by their closing comments
#   ("}  // namespace ..."), which clang-format writes for every namespace
#   longer than a line.
# Each offence is listed as file:line, and the script fails if there is any.
cmake_minimum_required(VERSION 3.25)

set(top_folders sim opponent records match replay net ui tools tests bench)
set(generated_headers skorvane_version.h skorvane_rules_digest.h skorvane_golden_matches.h)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P check_roots.cmake")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/project_files.cmake)
skorvane_project_files("${ROOT}" files)
list(LENGTH files count)
list(JOIN top_folders "/, " folders)

set(offences "")
foreach(path IN LISTS files)
  file(RELATIVE_PATH file "${ROOT}" "${path}")
  file(READ "${path}" text)
  # One list element per line: the characters CMake's lists give a meaning
  # to are set aside first, none of them matters here.
  string(REGEX REPLACE "[][;\\]" "_" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  # The open namespaces, innermost last: "skorvane" for one under skorvane,
  # "other" for any other (an unnamed one, or one already reported).
  set(open "")
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(header "${CMAKE_MATCH_1}")
      if(header IN_LIST generated_headers)
        continue()
      endif()
      string(REGEX REPLACE "/.*$" "" first "${header}")
      if(NOT header MATCHES "/" OR NOT first IN_LIST top_folders)
        list(APPEND offences
             "${file}:${number}: \"${header}\" is not named from the repository root (${folders}/)")
      elseif(header MATCHES "(^|/)\\.\\.?/")
        list(APPEND offences "${file}:${number}: \"${header}\" takes a . or .. step")
      elseif(NOT EXISTS "${ROOT}/${header}" OR IS_DIRECTORY "${ROOT}/${header}")
        list(APPEND offences "${file}:${number}: \"${header}\" is no file under the repository root")
      endif()
    elseif(line MATCHES "^[ \t]*(inline[ \t]+)?namespace([ \t]+([A-Za-z_][A-Za-z0-9_:]*))?[ \t]*{(.*)$")
      set(name "${CMAKE_MATCH_3}")
      set(rest "${CMAKE_MATCH_4}")
      if(name STREQUAL "")
        set(kind other)
      elseif(name MATCHES "^skorvane(::|$)" OR "skorvane" IN_LIST open)
        set(kind skorvane)
      else()
        list(APPEND offences "${file}:${number}: namespace ${name} is not under skorvane")
        set(kind other)
      endif()
      if(NOT rest MATCHES "}")  # not opened and closed on the one line
        list(APPEND open ${kind})
      endif()
    elseif(line MATCHES "^[ \t]*}[ \t]*//[ \t]*namespace([ \t]|$)" AND open)
      list(POP_BACK open)
    endif()
  endforeach()
endforeach()

if(offences)
  list(LENGTH offences wrong)
  foreach(offence IN LISTS offences)
    message("${offence}")
  endforeach()
  message(FATAL_ERROR "${wrong} includes not named from the repository root or namespaces "
                      "outside skorvane")
endif()
message(STATUS "${count} C++ files checked: every include is named from the repository root, "
               "every namespace is under skorvane")
