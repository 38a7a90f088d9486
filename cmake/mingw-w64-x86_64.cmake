# Cross build for 64-bit Windows with Debian's MinGW-w64 tool chain, the POSIX-threads flavour
# (g++-mingw-w64-x86-64-posix): its libstdc++ has std::thread and std::mutex, which the win32
# flavour lacks. Used for SDL2 (scripts/build-sdl2-windows), GoogleTest and the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NIXOR_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NIXOR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NIXOR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${NIXOR_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${NIXOR_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${NIXOR_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Headers, libraries and CMake packages come only from the MinGW sysroot and, when
# NIXOR_WINDOWS_DEPS names the folder scripts/build-windows-deps filled, from the SDL2 and
# GoogleTest built there, never from the build machine's own /usr; programs (python, a
# shell) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${NIXOR_MINGW_TRIPLE})
if(NIXOR_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${NIXOR_WINDOWS_DEPS}/sdl2-install ${NIXOR_WINDOWS_DEPS}/gtest-install)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One .exe that runs on a clean Windows: the GCC runtime, the C++ library and winpthread are
# linked in, so that no libgcc_s_seh-1.dll, libstdc++-6.dll or libwinpthread-1.dll is needed.
# -static also makes the linker take libwinpthread.a instead of the DLL's import library.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests run the cross-built binaries through Wine (WINEPREFIX and WINEDEBUG come from the
# caller, scripts/wine-env).
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)

# zlib (the test binary's golden frames) from Debian's libz-mingw-w64-dev: its libz.a, not the
# import library of a zlib1.dll that Windows does not have.
set(ZLIB_USE_STATIC_LIBS ON)
