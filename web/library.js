// Emscripten's own JavaScript functions that SDL's inline JavaScript calls (the Web Audio
// code resumes its AudioContext at the first gesture and calls the mixer through dynCall);
// the linker cannot see those calls, so they are named here as dependencies.
mergeInto(LibraryManager.library, {
  nixor_sdl_js_deps: function () {},
  nixor_sdl_js_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
});
