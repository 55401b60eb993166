# Run by `cmake --install`: writes the launcher and the desktop entry with the
# absolute paths of this install. CMAKE_INSTALL_PREFIX is the prefix chosen
# at install time; DESTDIR, when set, only moves where the files land.

function(skorvane_absolute out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

skorvane_absolute(program_dir "${SKORVANE_INSTALL_DIR}")
skorvane_absolute(bin_dir "${SKORVANE_INSTALL_BINDIR}")
skorvane_absolute(data_dir "${SKORVANE_INSTALL_DATADIR}")
set(SKORVANE_PROGRAM_DIR "${program_dir}")
set(SKORVANE_PROGRAM "${program_dir}/skorvane")
set(SKORVANE_LAUNCHER "${bin_dir}/skorvane")

set(entry_path "${data_dir}/applications/skorvane.desktop")
set(launcher "$ENV{DESTDIR}${SKORVANE_LAUNCHER}")
set(entry "$ENV{DESTDIR}${entry_path}")

message(STATUS "Installing: ${launcher}")
configure_file("${SKORVANE_TEMPLATES}/skorvane.sh.in" "${launcher}" @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
message(STATUS "Installing: ${entry}")
configure_file("${SKORVANE_TEMPLATES}/skorvane.desktop.in" "${entry}" @ONLY)
# The manifest, like CMake's own entries, names the files without DESTDIR.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${SKORVANE_LAUNCHER}" "${entry_path}")
