# The Debian package: `cpack -G DEB` in the build folder (./dev package) makes
# skorvane_<version>_<arch>.deb with the layout Debian players expect:
#
#   /usr/games/skorvane                              the program
#   /usr/share/games/skorvane/                       its sounds and help page,
#                                                    found as ../share/games/skorvane
#   /usr/share/applications/skorvane.desktop         the menu entry
#   /usr/share/icons/hicolor/<N>x<N>/apps/skorvane.png
#   /usr/share/metainfo/<id>.metainfo.xml            AppStream
#   /usr/share/man/man6/skorvane.6.gz
#   /usr/share/doc/skorvane/copyright, changelog.gz
#
# Under /usr the program's folder is not the player's to write, so the records
# go to the player's data folder (see ui/game_folders.h).
#
# These files form the install component "debian", left out of a plain
# `cmake --install`, which keeps the per-user layout of install.cmake.

if(NOT TARGET skorvane)
  return()
endif()

# Names the package gives that have no home in the project yet: placeholders
# to replace once they do.
set(SKORVANE_HOMEPAGE "https://skorvane.example.org/" CACHE STRING
  "The project's home page, named by the package and the AppStream metainfo (a placeholder)")
set(SKORVANE_SCREENSHOT_URL "${SKORVANE_HOMEPAGE}screenshot.png" CACHE STRING
  "Where AppStream finds docs/screenshot.png on the web (a placeholder)")
set(SKORVANE_APPSTREAM_ID "org.example.skorvane" CACHE STRING
  "The AppStream component id, a reverse domain name (a placeholder)")
set(SKORVANE_MAINTAINER "Skorvane! developers <skorvane@example.org>" CACHE STRING
  "The package's maintainer (a placeholder)")
set(SKORVANE_LICENSE "unnamed" CACHE STRING "The licence's short name in the copyright file")
set(SKORVANE_LICENSE_TEXT
  "The project has not named a licence yet; until it does, the developers keep all rights."
  CACHE STRING "The licence's text in the copyright file")
# The date of this version (YYYY-MM-DD): the metainfo's release, the changelog
# entry, the man page. Fixed, so that the package is the same from every
# build; change it with SKORVANE_VERSION.
set(SKORVANE_RELEASE_DATE "2026-12-20")

# The Debian architecture the package is for.
find_program(SKORVANE_DPKG dpkg)
if(SKORVANE_DPKG)
  execute_process(COMMAND ${SKORVANE_DPKG} --print-architecture
    OUTPUT_VARIABLE SKORVANE_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
  set(SKORVANE_DEB_ARCH amd64)
endif()

# ---- generated files ---------------------------------------------------------
set(deb_dir ${CMAKE_BINARY_DIR}/debian)
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" date_parts "${SKORVANE_RELEASE_DATE}")
set(SKORVANE_MAN_DATE "${SKORVANE_RELEASE_DATE}")
set(SKORVANE_COPYRIGHT_YEAR "${CMAKE_MATCH_1}")
# The changelog's date in the form `date -R` gives, from the release date at noon UTC.
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR month_index "${CMAKE_MATCH_2} - 1")
list(GET month_names ${month_index} month_name)
# The weekday by Zeller's congruence, 0 = Saturday.
set(y ${CMAKE_MATCH_1})
math(EXPR m "${CMAKE_MATCH_2}")
math(EXPR d "${CMAKE_MATCH_3}")
if(m LESS 3)
  math(EXPR m "${m} + 12")
  math(EXPR y "${y} - 1")
endif()
math(EXPR weekday "(${d} + (13 * (${m} + 1)) / 5 + ${y} + ${y} / 4 - ${y} / 100 + ${y} / 400) % 7")
set(day_names Sat Sun Mon Tue Wed Thu Fri)
list(GET day_names ${weekday} day_name)
set(SKORVANE_CHANGELOG_DATE "${day_name}, ${CMAKE_MATCH_3} ${month_name} ${CMAKE_MATCH_1} 12:00:00 +0000")

set(SKORVANE_LAUNCHER /usr/games/skorvane)
configure_file(${CMAKE_SOURCE_DIR}/packaging/skorvane.desktop.in ${deb_dir}/skorvane.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/metainfo.xml.in
  ${deb_dir}/${SKORVANE_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/copyright ${deb_dir}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/skorvane.6.in ${deb_dir}/skorvane.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/changelog.in ${deb_dir}/changelog @ONLY)

# Debian wants the man page and the changelog compressed, without a name or a
# time stamp in the gzip header (gzip -9n).
find_program(SKORVANE_GZIP gzip REQUIRED)
set(compressed)
foreach(name skorvane.6 changelog)
  add_custom_command(OUTPUT ${deb_dir}/${name}.gz
    COMMAND ${SKORVANE_GZIP} -9n -c ${deb_dir}/${name} > ${deb_dir}/${name}.gz
    DEPENDS ${deb_dir}/${name}
    COMMENT "Compressing ${name} for the package")
  list(APPEND compressed ${deb_dir}/${name}.gz)
endforeach()
add_custom_target(skorvane_debian_files ALL DEPENDS ${compressed})

# ---- the package's files: component "debian" --------------------------------
set(deb_data share/games/skorvane)
install(TARGETS skorvane RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES
    ${SKORVANE_SOUND_FILES}
    ${SKORVANE_HELP_BUILT}
  DESTINATION ${deb_data} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${deb_dir}/skorvane.desktop
  DESTINATION share/applications COMPONENT debian EXCLUDE_FROM_ALL)
foreach(size 16 32 48 256)
  install(FILES ${CMAKE_SOURCE_DIR}/ui/assets/icon_${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME skorvane.png
    COMPONENT debian EXCLUDE_FROM_ALL)
endforeach()
install(FILES ${deb_dir}/${SKORVANE_APPSTREAM_ID}.metainfo.xml
  DESTINATION share/metainfo COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${deb_dir}/skorvane.6.gz
  DESTINATION share/man/man6 COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${deb_dir}/copyright ${deb_dir}/changelog.gz
  DESTINATION share/doc/skorvane COMPONENT debian EXCLUDE_FROM_ALL)

# ---- CPack ---------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
# Only the component "debian", as one package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Skorvane;debian;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_NAME skorvane)
set(CPACK_PACKAGE_VERSION ${SKORVANE_VERSION})
set(CPACK_PACKAGE_CONTACT "${SKORVANE_MAINTAINER}")
set(CPACK_PACKAGE_VENDOR "The Skorvane! developers")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME "skorvane_${SKORVANE_VERSION}_${SKORVANE_DEB_ARCH}.deb")
set(CPACK_DEBIAN_PACKAGE_NAME skorvane)
set(CPACK_DEBIAN_PACKAGE_VERSION ${SKORVANE_VERSION})
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${SKORVANE_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SKORVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SKORVANE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "air hockey against the computer
Skorvane! is an air-hockey game seen from above: you move your mallet with
the mouse against a computer opponent of six levels. The first side to seven
goals wins; a three-minute clock can end the match first. The best win at
each level is kept as a record in the player's data folder.")
# The libraries the program links, computed; and what no linker sees: the
# Arial-metric and Japanese fonts of the menus and labels, and the platform
# plugin that opens the window.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-ipafont-gothic, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
