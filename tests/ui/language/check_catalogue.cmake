# lupdate over the shell's sources into a copy of the committed catalogue:
# the copy must come out with no unfinished text (a new one, or one left
# untranslated) and no vanished or obsolete one (a text no longer in the
# sources). Fails with the texts concerned.
#
#   cmake -DLUPDATE=... -DOPTIONS=... -DSOURCES=<ui folder> -DCATALOGUE=<.ts>
#         -DSCRATCH=<folder> -P check_catalogue.cmake

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
get_filename_component(name ${CATALOGUE} NAME)
set(copy ${SCRATCH}/${name})
file(COPY_FILE ${CATALOGUE} ${copy})
file(GLOB_RECURSE sources ${SOURCES}/*.cpp ${SOURCES}/*.h)
execute_process(COMMAND ${LUPDATE} ${OPTIONS} ${sources} -ts ${copy}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status}):\n${out}${err}")
endif()
if(err MATCHES "[Ww]arning|[Ee]rror")
  message(FATAL_ERROR "lupdate warned:\n${err}")
endif()
message(STATUS "lupdate: ${out}")

file(READ ${copy} text)
string(REGEX MATCHALL "<source>[^<]*</source>[ \t\r\n]*<translation type=\"(unfinished|vanished|obsolete)\"" stale "${text}")
if(NOT stale AND text MATCHES "type=\"(unfinished|vanished|obsolete)\"")
  set(stale "a message marked ${CMAKE_MATCH_1}")
endif()
if(stale)
  string(REPLACE ";" "\n  " stale "${stale}")
  message(FATAL_ERROR "${CATALOGUE} is not complete and current; run the build's "
    "update_translations target and translate:\n  ${stale}")
endif()
string(REGEX MATCHALL "<message>" messages "${text}")
list(LENGTH messages count)
if(count EQUAL 0)
  message(FATAL_ERROR "no text found in ${SOURCES}")
endif()
message(STATUS "${count} texts, every one translated")
