# The game's folders read one way, and the rules are free of Qt.
#   cmake -DROOT=<source folder> -P check_layering.cmake
# Every #include "folder/..." of a file in sim/, opponent/, records/, match/, replay/ or net/
# must name a folder its row below allows; none of them may include Qt.
# Each wrong include is listed, and the script fails if there is any.

cmake_minimum_required(VERSION 3.25)

# folder -> the game folders its files may include
set(allowed_sim sim)
set(allowed_opponent sim opponent)
set(allowed_records sim records)
set(allowed_match sim opponent records match)
set(allowed_replay sim opponent records match replay)
# The network link stands on the rules; only the shell and the tools include it.
set(allowed_net sim opponent records match replay net)
set(rule_folders sim opponent records match replay net)
# What a rule folder could include by mistake: the other game folders and the
# developer folders.
set(known_folders sim opponent records match replay net ui tools tests bench)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P check_layering.cmake")
endif()

set(offences "")
set(count 0)
foreach(folder IN LISTS rule_folders)
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    math(EXPR count "${count} + 1")
    file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
      if(header MATCHES "^(Q[A-Za-z]|qt)")
        list(APPEND offences "${file} includes Qt: ${header}")
        continue()
      endif()
      if(NOT header MATCHES "/")
        continue()
      endif()
      string(REGEX REPLACE "/.*$" "" reached "${header}")
      if(reached IN_LIST known_folders AND NOT reached IN_LIST allowed_${folder})
        list(JOIN allowed_${folder} ", " may)
        list(APPEND offences "${file} includes ${header}: ${folder}/ may include only ${may}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(offences)
  list(LENGTH offences wrong)
  foreach(offence IN LISTS offences)
    message("wrong include: ${offence}")
  endforeach()
  message(FATAL_ERROR "${wrong} wrong includes in the rules' folders")
endif()
message(STATUS "${count} files of the rules checked: every include goes one way, none is Qt")
