# The version and date CMake reads from a Debian changelog's top entry, for
# changelogs of a few shapes (one- and two-digit days, older entries below),
# and the repository's own changelog as dpkg-parsechangelog reads it.
#   cmake -DSOURCE=... -DSCRATCH=... -P changelog_version_test.cmake
include(${SOURCE}/cmake/changelog_version.cmake)
set(failures "")
file(MAKE_DIRECTORY ${SCRATCH})
foreach(case
    "1.99d|Sun, 20 Dec 2026 12:00:00 +0000|2026-12-20"
    "2.0~rc1|Thu, 5 Feb 2027 08:30:00 +0100|2027-02-05"
    "2.0.1+local1|Mon, 01 Mar 2027 00:00:00 +0000|2027-03-01")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 version)
  list(GET parts 1 date)
  list(GET parts 2 expected_date)
  set(file ${SCRATCH}/changelog-${version})
  file(WRITE ${file} "skorvane (${version}) unstable; urgency=medium\n\n  * A change.\n\n"
    " -- A Packager <packager@example.net>  ${date}\n\n"
    "skorvane (0.1) unstable; urgency=low\n\n  * The first.\n\n"
    " -- A Packager <packager@example.net>  Fri, 01 Jan 2021 12:00:00 +0000\n")
  skorvane_read_changelog(${file} got_version got_date)
  if(NOT got_version STREQUAL version OR NOT got_date STREQUAL expected_date)
    string(APPEND failures "${case}: read ${got_version} of ${got_date}\n")
  endif()
endforeach()

find_program(parse_changelog dpkg-parsechangelog)
if(parse_changelog)
  execute_process(COMMAND ${parse_changelog} -l ${SOURCE}/debian/changelog -S Version
    OUTPUT_VARIABLE dpkg_version OUTPUT_STRIP_TRAILING_WHITESPACE)
  skorvane_read_changelog(${SOURCE}/debian/changelog got_version got_date)
  if(NOT got_version STREQUAL dpkg_version)
    string(APPEND failures "debian/changelog: CMake reads ${got_version}, dpkg ${dpkg_version}\n")
  endif()
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
