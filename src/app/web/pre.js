// Part of the emscripten module, run before main: the command line, the lasting data folder on
// IndexedDB, and the hooks that src/platform/sdl/sdl_web.cpp calls.
Module['arguments'] = ['--assets', '/assets', '--data-dir', '/data'];

// The clips are 22050 Hz mono (tools/gen_audio.py). Mixing at their rate spares SDL resampling
// every clip when it loads and three quarters of the mixing; the browser converts for the device.
// SDL takes a context it finds here; like its own, it starts on the first touch or key.
function scrubAudioContext() {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  var ctx;
  try {
    ctx = new Context({ sampleRate: 22050 });
  } catch (e) {
    ctx = new Context();
  }
  Module['SDL2'] = Module['SDL2'] || {};
  Module['SDL2'].audioContext = ctx;
  autoResumeAudioContext(ctx);
  scrubWorkletOutput(ctx);   // audio.js
}

Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  scrubAudioContext();
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('scrub-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('Saved data could not be read from IndexedDB (' + err + '); starting afresh');
    removeRunDependency('scrub-data');
  });
});

// Copies of the data folder to IndexedDB run one at a time; a request made meanwhile runs after.
var scrubSyncing = false, scrubSyncAgain = false;
Module['scrubSyncs'] = 0;
Module['scrubSync'] = function () {
  if (scrubSyncing) { scrubSyncAgain = true; return; }
  scrubSyncing = true;
  FS.syncfs(false, function (err) {
    scrubSyncing = false;
    if (err) console.error('The data folder could not be saved to IndexedDB: ' + err);
    else Module['scrubSyncs']++;
    if (scrubSyncAgain) { scrubSyncAgain = false; Module['scrubSync'](); }
  });
};

// Frame pacing and its figures: the game's own time per frame (busyMs) excludes the wait.
var scrubStats = Module['scrubStats'] = { frames: 0, runtimeAt: 0, firstFrameAt: 0, busyMs: 0 };
var scrubFrameStart = 0;
Module['scrubNextFrame'] = function () {
  var now = performance.now();
  if (scrubStats.frames++ === 0) {
    scrubStats.firstFrameAt = now;
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  } else {
    scrubStats.busyMs += now - scrubFrameStart;
  }
  return new Promise(function (resolve) {
    requestAnimationFrame(function () { scrubFrameStart = performance.now(); resolve(); });
  });
};

Module['scrubOpenLink'] = function (url) {
  if (/^mailto:/.test(url)) window.location.href = url;
  else if (/^https:/.test(url)) window.open(url, '_blank', 'noopener');
};

var scrubRunning = false, scrubAudioPaused = false;
Module['onRuntimeInitialized'] = function () {
  scrubRunning = true;
  scrubStats.runtimeAt = performance.now();
};
['onExit', 'onAbort'].forEach(function (name) {
  var page = Module[name];
  Module[name] = function (what) {
    scrubRunning = false;
    if (page) page(what);
  };
});

function scrubPageHidden() {
  if (scrubRunning) Module['_scrub_web_page_hidden']();
  Module['scrubSync']();
}

// A hidden tab gets no frames; the music stops with the audio context and goes on when shown.
document.addEventListener('visibilitychange', function () {
  var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
  if (document.hidden) {
    scrubPageHidden();
    if (ctx && ctx.state === 'running') { ctx.suspend(); scrubAudioPaused = true; }
  } else if (scrubAudioPaused) {
    scrubAudioPaused = false;
    if (ctx) ctx.resume();
  }
});
window.addEventListener('pagehide', scrubPageHidden);

// The device back gesture is a step back in the history: keep one entry to step back from, and
// hand each step to the game as its back key.
history.pushState({ scrubtopia: true }, '');
window.addEventListener('popstate', function () {
  if (!scrubRunning) return;
  Module['_scrub_web_back']();
  history.pushState({ scrubtopia: true }, '');
});
