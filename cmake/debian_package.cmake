# The Debian layout, which `cmake --install` gives with
# -DSKORVANE_INSTALL_LAYOUT=debian (debian/rules builds the package so):
#
#   /usr/games/skorvane                              the program
#   /usr/share/games/skorvane/                       its sounds and help page,
#                                                    found as ../share/games/skorvane
#   /usr/share/applications/skorvane.desktop         the menu entry, which opens replays
#   /usr/share/mime/packages/skorvane.xml            the replays' MIME type (shared-mime-info's
#                                                    trigger updates the database)
#   /usr/share/icons/hicolor/<N>x<N>/apps/skorvane.png, scalable/apps/skorvane.svg
#   /usr/share/metainfo/<id>.metainfo.xml            AppStream
#   /usr/share/man/man6/skorvane.6                   (debhelper compresses it)
#
# debhelper adds the copyright file and the changelog from debian/. Under
# /usr the program's folder is not the player's to write, so the records go to
# the player's data folder (see ui/game_folders.h).

# The version's date, from debian/changelog: the metainfo's release and the
# man page's date.
set(SKORVANE_MAN_DATE "${SKORVANE_RELEASE_DATE}")

set(deb_dir ${CMAKE_BINARY_DIR}/debian-layout)
set(SKORVANE_LAUNCHER /usr/games/skorvane)
configure_file(${CMAKE_SOURCE_DIR}/packaging/skorvane.desktop.in ${deb_dir}/skorvane.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/metainfo.xml.in
  ${deb_dir}/${SKORVANE_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/skorvane.6.in ${deb_dir}/skorvane.6 @ONLY)

install(TARGETS skorvane RUNTIME DESTINATION games)
install(FILES
    ${SKORVANE_SOUND_FILES}
    ${SKORVANE_HELP_BUILT}
  DESTINATION share/games/skorvane)
install(FILES ${deb_dir}/skorvane.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/skorvane.xml DESTINATION share/mime/packages)
foreach(size ${SKORVANE_ICON_SIZES})
  install(FILES ${CMAKE_SOURCE_DIR}/ui/assets/icon_${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME skorvane.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/ui/assets/icon.svg
  DESTINATION share/icons/hicolor/scalable/apps RENAME skorvane.svg)
install(FILES ${deb_dir}/${SKORVANE_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${deb_dir}/skorvane.6 DESTINATION share/man/man6)
