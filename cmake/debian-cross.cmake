# What the ARM toolchain files (cmake/aarch64-linux-gnu.cmake, cmake/arm-linux-gnueabihf.cmake)
# share: Debian's cross compilers for NIXOR_CROSS_TRIPLE and the libraries of that
# architecture from Debian's multiarch folders (/usr/lib/<triple>, /usr/include/<triple>).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${NIXOR_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${NIXOR_CROSS_TRIPLE}-g++)
set(CMAKE_AR ${NIXOR_CROSS_TRIPLE}-gcc-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${NIXOR_CROSS_TRIPLE}-gcc-ranlib CACHE FILEPATH "")
set(CMAKE_LIBRARY_ARCHITECTURE ${NIXOR_CROSS_TRIPLE})
# Debian's pkg-config for the architecture (pkg-config's own link, <triple>-pkg-config) reads
# only that architecture's .pc files, never the build machine's.
set(PKG_CONFIG_EXECUTABLE ${NIXOR_CROSS_TRIPLE}-pkg-config CACHE FILEPATH "")
# Libraries and CMake packages of the build machine's own architecture live under
# /usr/lib/x86_64-linux-gnu, which CMake does not search with this library architecture; the
# folders named in CMAKE_PREFIX_PATH (GoogleTest built for the target) are searched as given.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# Tests and try_run() run the target's programs under the user-mode emulator, called by name:
# the kernel may have no binfmt handler registered for ARM (a CI container has none).
find_program(NIXOR_CROSS_QEMU_PATH ${NIXOR_CROSS_QEMU})
if(NIXOR_CROSS_QEMU_PATH)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NIXOR_CROSS_QEMU_PATH})
endif()
