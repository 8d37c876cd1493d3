// A library for the emscripten link: the device pixel ratio SDL sizes the canvas by is the page's
// own choice (Module.scrubPixelRatio, pre.js), not the browser's as it stands.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    return Module['scrubPixelRatio'] ? Module['scrubPixelRatio']() : (window.devicePixelRatio || 1);
  },
});
