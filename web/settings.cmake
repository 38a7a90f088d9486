# SDL2 for the browser build: the static library that scripts/build-sdl2-web makes from
# Debian's SDL2 source, under the name the backends link on the desktop.
set(NIXOR_WEB_SDL2 "${PROJECT_SOURCE_DIR}/build-web/deps/sdl2" CACHE PATH
    "SDL2 built for WebAssembly (scripts/build-sdl2-web)")
if(NOT EXISTS "${NIXOR_WEB_SDL2}/lib/libSDL2.a")
  message(FATAL_ERROR "no ${NIXOR_WEB_SDL2}/lib/libSDL2.a: run scripts/build-sdl2-web first")
endif()
add_library(PkgConfig::SDL2 STATIC IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  IMPORTED_LOCATION "${NIXOR_WEB_SDL2}/lib/libSDL2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${NIXOR_WEB_SDL2}/include/SDL2")
# The page runs the program on its one thread; there is nothing to link for threads.
add_library(Threads::Threads INTERFACE IMPORTED)
# A window close reaches the program as an exception (kit.cpp), so the browser build keeps
# C++ exceptions; emscripten turns them off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Emscripten's compiler also sees its own SDL 1 compatibility headers, which must not be the
# SDL.h the backend finds.
include_directories(BEFORE "${NIXOR_WEB_SDL2}/include/SDL2")
