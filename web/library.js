// Emscripten's own JavaScript functions that SDL's inline JavaScript calls (the Web Audio
// code resumes its AudioContext at the first gesture and calls the mixer through dynCall);
// the linker cannot see those calls, so they are named here as dependencies.
mergeInto(LibraryManager.library, {
  nixor_sdl_js_deps: function () {},
  nixor_sdl_js_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
});
// SDL gives the window's title to the document (SDL_CreateWindow, SDL_SetWindowTitle), which
// would rename the page in its tab, its history entry, a bookmark and an installed page's
// window; the page keeps its own title (index.html) instead.
mergeInto(LibraryManager.library, {
  emscripten_set_window_title__sig: 'vi',
  emscripten_set_window_title: function (title) {},
});
