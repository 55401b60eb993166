# Builds the library of one of the rules' folders with one more file, a
# fixture whose includes reach another folder, and checks the outcome: a wrong
# edge must fail to build, naming the header it could not find; an allowed one
# must build.
#   cmake -DROOT=<source folder> -DGENERATED=<generated folder> -DSCRATCH=<folder>
#         -DCXX=<compiler> -DGENERATOR=<generator> -DFOLDER=<folder> -DFIXTURE=<file>
#         -DEXPECT=fails|builds [-DHEADER=<the header that must not be found>]
#         -P build_edge.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${SCRATCH}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${ROOT}/tests/layering/edge_build" -B "${SCRATCH}"
          -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX}" "-DROOT=${ROOT}"
          "-DGENERATED=${GENERATED}" "-DFOLDER=${FOLDER}" "-DFIXTURE=${FIXTURE}"
  RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the edge build did not configure:\n${out}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" --build "${SCRATCH}" --target skorvane_${FOLDER} --parallel 2
  RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE out)
get_filename_component(fixture "${FIXTURE}" NAME)
if(EXPECT STREQUAL "builds")
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "skorvane_${FOLDER} with ${fixture}, an allowed include, did not build:\n${out}")
  endif()
  message(STATUS "skorvane_${FOLDER} builds with ${fixture}")
  return()
endif()
if(built EQUAL 0)
  message(FATAL_ERROR "skorvane_${FOLDER} built with ${fixture}, which includes ${HEADER}")
endif()
# GCC says "<header>: No such file or directory", Clang "'<header>' file not found".
if(NOT out MATCHES "${fixture}[^\n]*(${HEADER}: No such file or directory|'${HEADER}' file not found)")
  message(FATAL_ERROR "skorvane_${FOLDER} with ${fixture} failed, but not for want of ${HEADER}:\n${out}")
endif()
message(STATUS "skorvane_${FOLDER} with ${fixture} fails to build: ${HEADER} is not found")
