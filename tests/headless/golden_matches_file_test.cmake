# The golden matches' reader (cmake/golden_matches.cmake) on files made from
# the real one: the rules' digest follows the fields alone (not the comments,
# the blank lines, the spacing or CRLF line endings) and moves with any one
# field; a file that breaks the format stops the configuration, naming the
# file, the line and what is wrong, and makes no digest.
#   cmake -DMODULE=<golden_matches.cmake> -DGOLDEN=<golden_matches.txt>
#         -DSCRATCH=<folder> -P golden_matches_file_test.cmake
cmake_minimum_required(VERSION 3.25)

# One reading, in a process of its own (a refusal ends the process).
if(DEFINED READ)
  include(${MODULE})
  skorvane_read_golden_matches(${READ} GOLDEN)
  message("digest ${GOLDEN_DIGEST}")
  return()
endif()

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(failures "")

# read_golden(NAME TEXT): writes TEXT to SCRATCH/NAME and reads it; sets
# `digest` (empty when refused) and `said` (all the reader printed).
function(read_golden name text)
  file(WRITE "${SCRATCH}/${name}" "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DMODULE=${MODULE} -DREAD=${SCRATCH}/${name}
                          -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(said "${out}" PARENT_SCOPE)
  if(status EQUAL 0 AND out MATCHES "digest (0x[0-9A-F]+)")
    set(digest "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(digest "" PARENT_SCOPE)
  endif()
endfunction()

file(READ "${GOLDEN}" golden)
read_golden(as_kept.txt "${golden}")
if(NOT digest MATCHES "^0x[0-9A-F]+$")
  message(FATAL_ERROR "the file as kept gives no digest:\n${said}")
endif()
set(kept "${digest}")
# The data lines alone, for the refusals' files below (whose line numbers are
# then those of these lines).
file(STRINGS "${GOLDEN}" data REGEX "^(level|two_player) ")
list(LENGTH data count)
if(NOT count EQUAL 7)
  message(FATAL_ERROR "${GOLDEN}: ${count} data lines, not 7")
endif()
string(REGEX REPLACE "[ ]+" " " data "${data}")
list(JOIN data "\n" bare)
string(APPEND bare "\n")

# The same fields written another way: the same digest.
string(REPLACE "\n" "\r\n" crlf "${golden}")
string(REPLACE " " " \t  " spaced "${golden}")
string(REGEX REPLACE "\n(level|two_player)" "\n# a comment between the lines\n\n  \\1" commented "${golden}")
foreach(name crlf spaced commented bare)
  read_golden(${name}.txt "${${name}}")
  if(NOT digest STREQUAL kept)
    list(APPEND failures "the file ${name} gives the digest '${digest}', not ${kept}:\n${said}")
  endif()
endforeach()

# Any one field changed: another digest. "from|to" on the data lines.
foreach(change
    "level 4 0xD4BFC5A7E2FB4574|level 4 0xD4BFC5A7E2FB4575"
    "0xD4BFC5A7E2FB4574 Defeat|0xD4BFC5A7E2FB4574 Win"
    "Defeat 2 7 63|Defeat 3 7 63" "Defeat 2 7 63|Defeat 2 6 63" "Defeat 2 7 63|Defeat 2 7 64"
    "63 4506|63 4507" "Win 7 2 2152|Unended -1 -1 2152" "7 2 2152|7 2 2153")
  string(REPLACE "|" ";" change "${change}")
  list(GET change 0 from)
  list(GET change 1 to)
  string(FIND "${bare}" "${from}" at)
  if(at LESS 0)
    list(APPEND failures "the lines hold no '${from}' to change")
    continue()
  endif()
  string(REPLACE "${from}" "${to}" changed "${bare}")
  read_golden(changed.txt "${changed}")
  if(digest STREQUAL "" OR digest STREQUAL kept)
    list(APPEND failures "'${from}' made '${to}' gives the digest '${digest}', kept ${kept}:\n${said}")
  endif()
endforeach()

# Refusals: "what is done to the bare lines|the line named|what the reader says".
list(GET data 2 level2)
list(GET data 3 level3)
list(GET data 6 two_player)
string(REPLACE "0xCCEFC8D21BBDAB40" "0xccefc8d21bbdab40" lower_case "${bare}")
string(REPLACE "0xCCEFC8D21BBDAB40" "0xCCEFC8D21BBDAB4" short_hash "${bare}")
string(REPLACE "Win 7 3 117" "Draw 7 3 117" no_such_end "${bare}")
string(REPLACE "Win 7 3 117" "Win 07 3 117" leading_zero "${bare}")
string(REPLACE "Win 7 3 117 6899" "Win 7 3 117 6899 1" more_fields "${bare}")
string(REPLACE "Win 7 3 117" "Win 7 3;117" semicolon "${bare}")
string(REPLACE "${level3}\n" "" level_missing "${bare}")
string(REPLACE "${level2}\n" "${level3}\n${level2}\n" levels_swapped "${bare}")
string(REPLACE "${two_player}\n" "" no_two_player "${bare}")
set(line_after "${bare}${level2}\n")
set(refusals
  "lower_case|3|not a golden match's line"
  "short_hash|3|not a golden match's line"
  "no_such_end|3|not a golden match's line"
  "leading_zero|3|not a golden match's line"
  "more_fields|3|not a golden match's line"
  "semicolon|3|not a golden match's line"
  "level_missing|4|level 4 where level 3 belongs"
  "levels_swapped|3|level 3 where level 2 belongs"
  "no_two_player||ends before the two players' line"
  "line_after|8|a line after the two players' line")
foreach(refusal IN LISTS refusals)
  string(REPLACE "|" ";" refusal "${refusal}")
  list(GET refusal 0 name)
  list(GET refusal 1 line)
  list(GET refusal 2 message)
  read_golden(${name}.txt "${${name}}")
  if(line STREQUAL "")
    set(where "${SCRATCH}/${name}.txt: ")
  else()
    set(where "${SCRATCH}/${name}.txt:${line}: ")
  endif()
  # Found in what the reader said, however CMake wrapped its lines.
  string(REGEX REPLACE "[ \t\n]+" " " flat "${said}")
  string(FIND "${flat}" "${where}${message}" at)
  if(NOT digest STREQUAL "" OR at LESS 0)
    list(APPEND failures "${name}: not refused with '${where}${message}':\n${said}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "the digest ${kept} follows the fields alone; every broken file is refused")
