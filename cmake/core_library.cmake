# One static library per folder of the rules, which sees only the folders it
# links. A file's #include "sim/tick.h" names the repository root, so no
# library is given that root: each folder is reached through a view of its own,
# <build>/layers/<folder>, a directory holding one link, <folder>, to the
# source folder. A library's include path is its own view and the views of the
# libraries it links; an include of a folder it does not link is not found and
# fails to build.
#   skorvane_core_library(match LINKS sim opponent records)
# makes skorvane_match of the calling folder, linking skorvane_sim,
# skorvane_opponent and skorvane_records; the sources are added by the folder.
function(skorvane_core_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS")
  set(view ${CMAKE_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${view})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${view}/${folder} SYMBOLIC)
  add_library(skorvane_${folder} STATIC)
  target_include_directories(skorvane_${folder} PUBLIC ${view})
  list(TRANSFORM arg_LINKS PREPEND skorvane_)
  target_link_libraries(skorvane_${folder} PUBLIC ${arg_LINKS})
  # A double narrowed to a float anywhere but through the one rounding rule in
  # sim/numbers.h is an error.
  target_compile_options(skorvane_${folder} PRIVATE -Werror=float-conversion)
endfunction()
