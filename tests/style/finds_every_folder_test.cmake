# The layout check finds the files itself: in a scratch tree, a badly laid out
# file in a folder no list names is reported, and one in a build tree (a
# folder holding a CMakeCache.txt) or in .git is not.
#   cmake -DCHECK=<check_format.cmake> -DCLANG_FORMAT=<clang-format> -DSCRATCH=<folder> -P ...
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${SCRATCH}")
set(bad "int  f( ){return 0;}\n")
file(WRITE "${SCRATCH}/.clang-format" "BasedOnStyle: Google\nColumnLimit: 100\n")
file(WRITE "${SCRATCH}/sim/fine.cpp" "int f() { return 0; }\n")
file(WRITE "${SCRATCH}/a_new_folder/deeper/bad.h" "${bad}")
file(WRITE "${SCRATCH}/out/of/tree/CMakeCache.txt" "")
file(WRITE "${SCRATCH}/out/of/tree/generated.cpp" "${bad}")
file(WRITE "${SCRATCH}/.git/hooks/hook.cpp" "${bad}")
execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${SCRATCH} -DCLANG_FORMAT=${CLANG_FORMAT}
                        -P "${CHECK}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with a badly laid out file:\n${out}")
endif()
if(NOT out MATCHES "not laid out as .clang-format says: a_new_folder/deeper/bad.h")
  message(FATAL_ERROR "the check did not name a_new_folder/deeper/bad.h:\n${out}")
endif()
if(out MATCHES "generated.cpp|hook.cpp")
  message(FATAL_ERROR "the check looked into a build tree or .git:\n${out}")
endif()
message(STATUS "the check found the new folder's file and left the build tree alone")
