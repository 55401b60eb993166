# Every C++ file of the project is laid out as .clang-format says.
#   cmake -DROOT=<source folder> -DCLANG_FORMAT=<clang-format> -P check_format.cmake
# Lists each file clang-format would change; fails if there is any.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format was not found: install Debian's clang-format (./dev does)")
endif()

set(files "")
foreach(folder sim opponent records match ui tools tests bench)
  file(GLOB_RECURSE found "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  list(APPEND files ${found})
endforeach()
list(LENGTH files count)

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
  message(FATAL_ERROR "run clang-format -i on the files above")
endif()
message(STATUS "${count} C++ files laid out as .clang-format says")
