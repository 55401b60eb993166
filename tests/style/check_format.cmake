# Every C++ file of the project is laid out as .clang-format says.
#   cmake -DROOT=<source folder> -DCLANG_FORMAT=<clang-format> [-DFIX=ON] -P check_format.cmake
# The files are found, not listed (project_files.cmake): every .h and .cpp
# under the source folder but in .git and in build trees. Lists each file
# clang-format would change and fails if there is any; with FIX, lays them out
# in place (./dev format).
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format was not found: install Debian's clang-format (./dev does)")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/project_files.cmake)
skorvane_project_files("${ROOT}" files)
list(LENGTH files count)

if(FIX)
  execute_process(COMMAND "${CLANG_FORMAT}" --style=file -i ${files}
    WORKING_DIRECTORY "${ROOT}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "clang-format failed")
  endif()
  message(STATUS "${count} C++ files laid out as .clang-format says")
  return()
endif()

execute_process(COMMAND "${CLANG_FORMAT}" --style=file --dry-run --Werror ${files}
  WORKING_DIRECTORY "${ROOT}" RESULT_VARIABLE status ERROR_VARIABLE report)
if(NOT status EQUAL 0)
  string(REGEX MATCHALL "[^\n]*: error: code should be clang-formatted" lines "${report}")
  set(named "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted$" "" file "${line}")
    file(RELATIVE_PATH file "${ROOT}" "${file}")
    list(APPEND named "${file}")
  endforeach()
  list(REMOVE_DUPLICATES named)
  foreach(file IN LISTS named)
    message("not laid out as .clang-format says: ${file}")
  endforeach()
  message(FATAL_ERROR "run ./dev format (clang-format -i) on the files above")
endif()
message(STATUS "${count} C++ files laid out as .clang-format says")
