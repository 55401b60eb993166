# Builds the Qt-free core, its tools and its tests for another Debian
# architecture with Debian's cross compiler (g++-<triplet>), and runs what it
# builds under qemu-user-static with that architecture's libraries. ./dev cross
# configures with it:
#   cmake -S . -B build/cross/<arch> -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/cross.cmake -DSKORVANE_CROSS_ARCH=<arch>
# <arch> is a Debian architecture name: i386, arm64, armhf, ppc64el, s390x, riscv64.
set(CMAKE_SYSTEM_NAME Linux)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SKORVANE_CROSS_ARCH)

set(skorvane_cross_table
  "i386 i686-linux-gnu i386 i686"
  "arm64 aarch64-linux-gnu aarch64 aarch64"
  "armhf arm-linux-gnueabihf arm arm"
  "ppc64el powerpc64le-linux-gnu ppc64le ppc64le"
  "s390x s390x-linux-gnu s390x s390x"
  "riscv64 riscv64-linux-gnu riscv64 riscv64")
set(skorvane_cross_triplet "")
foreach(row IN LISTS skorvane_cross_table)
  string(REPLACE " " ";" row "${row}")
  list(GET row 0 arch)
  if(arch STREQUAL "${SKORVANE_CROSS_ARCH}")
    list(GET row 1 skorvane_cross_triplet)
    list(GET row 2 skorvane_cross_qemu)
    list(GET row 3 CMAKE_SYSTEM_PROCESSOR)
  endif()
endforeach()
if(skorvane_cross_triplet STREQUAL "")
  message(FATAL_ERROR "SKORVANE_CROSS_ARCH='${SKORVANE_CROSS_ARCH}': give one of i386, arm64, "
                      "armhf, ppc64el, s390x, riscv64")
endif()

set(CMAKE_CXX_COMPILER ${skorvane_cross_triplet}-g++)
set(CMAKE_C_COMPILER ${skorvane_cross_triplet}-gcc)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-${skorvane_cross_qemu}-static -L
                                  /usr/${skorvane_cross_triplet})
set(CMAKE_FIND_ROOT_PATH /usr/${skorvane_cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
