# skorvane_read_changelog(CHANGELOG VERSION_VAR DATE_VAR): the version and the
# date (YYYY-MM-DD) of the top entry of a Debian changelog, e.g.
#
#   skorvane (1.99d) unstable; urgency=medium
#   ...
#    -- Name <address>  Sun, 20 Dec 2026 12:00:00 +0000
#
# A changelog that does not read so stops the configuration. CMake runs again
# when the changelog changes.
function(skorvane_read_changelog changelog version_var date_var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
  file(STRINGS ${changelog} head LIMIT_COUNT 1)
  if(NOT head MATCHES "^skorvane \\(([0-9][A-Za-z0-9.+~]*)\\) ")
    message(FATAL_ERROR "${changelog}: the first line names no version of skorvane: ${head}")
  endif()
  set(version ${CMAKE_MATCH_1})
  file(STRINGS ${changelog} trailers REGEX "^ -- ")
  list(GET trailers 0 trailer)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  if(NOT trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "${changelog}: the top entry has no date: ${trailer}")
  endif()
  set(day ${CMAKE_MATCH_1})
  set(year ${CMAKE_MATCH_3})
  list(FIND months ${CMAKE_MATCH_2} month)
  if(month LESS 0)
    message(FATAL_ERROR "${changelog}: no such month: ${CMAKE_MATCH_2}")
  endif()
  math(EXPR month "${month} + 1")
  if(month LESS 10)
    set(month 0${month})
  endif()
  math(EXPR day "${day}")
  if(day LESS 10)
    set(day 0${day})
  endif()
  set(${version_var} ${version} PARENT_SCOPE)
  set(${date_var} ${year}-${month}-${day} PARENT_SCOPE)
endfunction()
