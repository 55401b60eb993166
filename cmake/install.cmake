# How Skorvane! is laid out, in the build tree and on install. Two install
# layouts, chosen with SKORVANE_INSTALL_LAYOUT: "user" (the default, below)
# and "debian", the one debian/rules builds the package with (see
# cmake/debian_package.cmake).
#
# The game keeps everything in its own folder: the program, its four sounds,
# the help page (help.html, and help_en.html with its English part first),
# and the records file SKORVANE.INI, which the game writes there whenever a
# record is set. That folder must therefore be one the player can write to,
# so the natural install is per user:
#
#   cmake --install build --prefix ~/.local
#
# which gives ~/.local/lib/skorvane/ (the program's folder), the launcher
# ~/.local/bin/skorvane, the menu entry and the icon under ~/.local/share. A
# system-wide prefix works too, but then the records are only kept for users
# who may write to ${prefix}/lib/skorvane.

if(NOT TARGET skorvane)
  return()
endif()

# ---- the build tree: the help page beside the program, with the version -----
# help.html, and help_en.html, the same page with its English part first,
# which the Help command opens for an English interface.
configure_file(${CMAKE_SOURCE_DIR}/ui/help/help.html ${CMAKE_BINARY_DIR}/ui/help.html @ONLY)
include(${CMAKE_SOURCE_DIR}/cmake/english_help_page.cmake)
skorvane_english_help_page(${CMAKE_BINARY_DIR}/ui/help.html ${CMAKE_BINARY_DIR}/ui/help_en.html)
set(SKORVANE_HELP_BUILT ${CMAKE_BINARY_DIR}/ui/help.html ${CMAKE_BINARY_DIR}/ui/help_en.html)

# ---- install ----------------------------------------------------------------
# The bitmap icons' sizes (ui/assets/icon_<N>.png, drawn by tools/artgen with
# ui/assets/icon.svg).
set(SKORVANE_ICON_SIZES 16 22 24 32 48 64 128 256)
# The AppStream component id of the Debian layout's metainfo, a reverse domain
# name.
set(SKORVANE_APPSTREAM_ID "org.example.skorvane" CACHE STRING
  "The AppStream component id, a reverse domain name")
set(SKORVANE_INSTALL_LAYOUT "user" CACHE STRING
  "How `cmake --install` lays the game out: user (its own folder, a launcher) or debian (the package's)")
set_property(CACHE SKORVANE_INSTALL_LAYOUT PROPERTY STRINGS user debian)
if(SKORVANE_INSTALL_LAYOUT STREQUAL "debian")
  include(${CMAKE_SOURCE_DIR}/cmake/debian_package.cmake)
  return()
elseif(NOT SKORVANE_INSTALL_LAYOUT STREQUAL "user")
  message(FATAL_ERROR "SKORVANE_INSTALL_LAYOUT is user or debian, not ${SKORVANE_INSTALL_LAYOUT}")
endif()

# Relative to the install prefix, so that `cmake --install --prefix DIR`
# moves the whole layout.
set(SKORVANE_INSTALL_DIR "lib/skorvane" CACHE STRING
  "The program's folder, relative to the install prefix: program, sounds, help page and the records file")

install(TARGETS skorvane RUNTIME DESTINATION ${SKORVANE_INSTALL_DIR})
install(FILES
    ${SKORVANE_SOUND_FILES}
    ${SKORVANE_HELP_BUILT}
  DESTINATION ${SKORVANE_INSTALL_DIR})
foreach(size ${SKORVANE_ICON_SIZES})
  install(FILES ${CMAKE_SOURCE_DIR}/ui/assets/icon_${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME skorvane.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/ui/assets/icon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME skorvane.svg)
# The replays' MIME type; the desktop's database takes it in after
# `update-mime-database ~/.local/share/mime` (a package's trigger runs that).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/skorvane.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# The launcher and the menu entry name the program by its absolute path,
# which is only known once the prefix of this install is: they are written
# by the install step itself.
install(CODE "
  set(SKORVANE_TEMPLATES \"${CMAKE_SOURCE_DIR}/packaging\")
  set(SKORVANE_INSTALL_DIR \"${SKORVANE_INSTALL_DIR}\")
  set(SKORVANE_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(SKORVANE_INSTALL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
")
install(SCRIPT ${CMAKE_SOURCE_DIR}/packaging/install_launcher.cmake)
