// SDL 2.26's audio calls two of emscripten's library helpers that emscripten 3.1.6 leaves out
// unless something asks for them: the page's main asks, through this function.
mergeInto(LibraryManager.library, {
  wh_include_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  wh_include_sdl_helpers: function () {},
});
