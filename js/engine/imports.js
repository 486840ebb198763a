// The function the engine imports from the JavaScript that runs it (the
// package gives its own; this only declares it to emscripten's linker).
mergeInto(LibraryManager.library, {
    line_breaks: function (text, length, out) {
        throw new Error('no line breaker');
    },
});
