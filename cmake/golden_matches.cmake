# skorvane_read_golden_matches(FILE PREFIX): the golden matches' lines
# (tests/headless/golden_matches.txt, whose header says what each field is)
# and the rules' digest made from them. Sets in the caller's scope:
#   PREFIX_DIGEST           the rules' digest, 0x and 16 hex digits
#   PREFIX_LEVEL_LINES      the levels' lines as C++ initialisers of
#                           GoldenLevelLine (tests/support/golden_lines.h), in
#                           the order of the levels
#   PREFIX_TWO_PLAYER_LINE  the two players' line, one of GoldenTwoPlayerLine
#   PREFIX_TEXT             the file's text as read
# A line that does not read so, or a level missing, repeated or out of its
# place, stops the configuration with the file and the line's number. CMake
# runs again when the file changes.
#
# The digest is the first 8 bytes (16 hex digits) of the SHA-256 of the lines'
# fields: each line's fields joined by one space and ended by a newline, the
# lines in the file's order, the comments and blank lines left out. The fields
# and not the file's bytes: a comment reworded, a column aligned or a file
# checked out with CRLF line endings changes no rule, and must not make two
# programs with the same rules refuse each other. SHA-256 because CMake has it
# built in; rules_digest_test.cpp works it out again in C++ from the text.
function(skorvane_read_golden_matches file prefix)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} text)
  if(text MATCHES "\\)golden_matches\"")
    message(FATAL_ERROR "${file}: holds )golden_matches\", which ends the text in the header made of it")
  endif()
  # One list element per line: the characters CMake's lists give a meaning to
  # are set aside first (no field may hold one, so a line with one is refused).
  string(REGEX REPLACE "[][;\\]" "_" lines "${text}")
  string(REPLACE "\n" ";" lines "${lines}")

  set(gap "[ \t]+")
  set(count "(0|[1-9][0-9]*)")
  set(score "(-1|0|[1-9][0-9]*)")
  string(REPEAT "[0-9A-F]" 16 digits)
  set(hash "(0x${digits})")
  set(ends "Win|Defeat|TimeUp|CutByStart|CutByLevel|Left")
  string(CONCAT level_line "^level${gap}${count}${gap}${hash}${gap}(${ends}|Stalled)"
         "${gap}${count}${gap}${count}${gap}${count}${gap}${count}$")
  string(CONCAT two_player_line "^two_player${gap}${hash}${gap}(${ends}|Unended)"
         "${gap}${score}${gap}${score}${gap}${count}$")
  set(levels 6)

  set(canonical "")
  set(level_lines "")
  set(two_player "")
  set(next_level 0)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    set(where "${file}:${number}")
    if(NOT two_player STREQUAL "")
      message(FATAL_ERROR "${where}: a line after the two players' line: ${line}")
    endif()
    if(line MATCHES "${level_line}")
      if(NOT CMAKE_MATCH_1 EQUAL next_level OR next_level EQUAL levels)
        message(FATAL_ERROR "${where}: level ${CMAKE_MATCH_1} where level ${next_level} belongs "
                            "(the levels 0 to 5, each once and in order, then the two players)")
      endif()
      string(APPEND canonical "level ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} "
             "${CMAKE_MATCH_4} ${CMAKE_MATCH_5} ${CMAKE_MATCH_6} ${CMAKE_MATCH_7}\n")
      string(APPEND level_lines "    {${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}ull, \"${CMAKE_MATCH_3}\", "
             "${CMAKE_MATCH_4}, ${CMAKE_MATCH_5}, ${CMAKE_MATCH_6}, ${CMAKE_MATCH_7}},\n")
      math(EXPR next_level "${next_level} + 1")
    elseif(line MATCHES "${two_player_line}")
      if(NOT next_level EQUAL levels)
        message(FATAL_ERROR "${where}: the two players' line where level ${next_level} belongs")
      endif()
      string(APPEND canonical "two_player ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} "
             "${CMAKE_MATCH_4} ${CMAKE_MATCH_5}\n")
      string(CONCAT two_player "{${CMAKE_MATCH_1}ull, \"${CMAKE_MATCH_2}\", ${CMAKE_MATCH_3}, "
             "${CMAKE_MATCH_4}, ${CMAKE_MATCH_5}}")
    else()
      message(FATAL_ERROR "${where}: not a golden match's line (level LEVEL HASH END GOALS_FOR "
                          "GOALS_AGAINST CLOCK_SECONDS TICKS, or two_player HASH END HOST_SCORE "
                          "GUEST_SCORE STEPS): ${line}")
    endif()
  endforeach()
  if(two_player STREQUAL "")
    message(FATAL_ERROR "${file}: ends before the two players' line"
                        " (the levels 0 to 5, each once and in order, then the two players)")
  endif()

  string(SHA256 sum "${canonical}")
  string(SUBSTRING "${sum}" 0 16 digest)
  string(TOUPPER "${digest}" digest)
  set(${prefix}_DIGEST "0x${digest}" PARENT_SCOPE)
  set(${prefix}_LEVEL_LINES "${level_lines}" PARENT_SCOPE)
  set(${prefix}_TWO_PLAYER_LINE "${two_player}" PARENT_SCOPE)
  set(${prefix}_TEXT "${text}" PARENT_SCOPE)
endfunction()
