// Part of the emscripten module, run before main: the command line, the lasting data folder on
// IndexedDB, and the hooks that src/backends/sdl/sdl_web.cpp calls.
Module['arguments'] = ['--assets', '/assets', '--data-dir', '/data'];

// The clips travel at 22050 Hz (the web build resamples the music and the instruments' clips to it;
// tools/gen_audio.py makes the others so). Mixing at their rate spares SDL resampling every clip
// when it loads and three quarters of the mixing; the browser converts for the device.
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
  scrubHoldSound('turned', !!Module['scrubTurned']);
}

Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  // The game speaks the first of the browser's languages it has texts for: gettext's LANGUAGE list
  // (emscripten sets LANG from the first one alone).
  if (typeof ENV === 'object' && navigator.languages && navigator.languages.length)
    ENV['LANGUAGE'] = navigator.languages.map(function (l) { return String(l).replace('-', '_'); }).join(':');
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
// While the phone is held upright (index.html sets scrubTurned) the next frame waits until it is
// turned back, and then resolves with 1: the time stood still is no game time.
var scrubStats = Module['scrubStats'] = { frames: 0, runtimeAt: 0, firstFrameAt: 0, busyMs: 0 };
var scrubFrameStart = 0, scrubWhenTurnedBack = null;
Module['scrubNextFrame'] = function () {
  var now = performance.now();
  if (scrubStats.frames++ === 0) {
    scrubStats.firstFrameAt = now;
    if (Module['onFirstFrame']) Module['onFirstFrame']();
    scrubAfterFirstFrame.splice(0).forEach(function (f) { setTimeout(f, 0); });
  } else {
    scrubStats.busyMs += now - scrubFrameStart;
  }
  return new Promise(function (resolve) {
    var frame = function (stood) {
      requestAnimationFrame(function () { scrubFrameStart = performance.now(); resolve(stood); });
    };
    if (Module['scrubTurned']) scrubWhenTurnedBack = function () { frame(1); };
    else frame(0);
  });
};
// The music comes in files of its own, fetched once the first frame is shown so that it does not
// hold the game up (src/backends/sdl/sdl_audio.hpp: a clip that comes later). The game plays
// without it until it is written into the file system; a failed fetch is tried again when the
// browser is back online.
var scrubAfterFirstFrame = [];
var scrubMusic = Module['scrubMusic'] = { asked: [], arrived: [] };
Module['scrubFetchLater'] = function (url, path) {
  var get = function () {
    scrubMusic.asked.push(url);
    fetch(url).then(function (r) {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    }).then(function (data) {
      FS.writeFile(path + '.part', new Uint8Array(data));
      FS.rename(path + '.part', path);
      scrubMusic.arrived.push(url);
    }).catch(function (e) {
      console.warn(url + ' could not be fetched (' + e + '); the game plays on without it');
      window.addEventListener('online', get, { once: true });
    });
  };
  if (scrubStats.frames > 0) setTimeout(get, 0);
  else scrubAfterFirstFrame.push(get);
};

// The canvas fills the page, and SDL gives its backing store the page's size times this ratio
// (pixels.js hands it to SDL, which asks at the start and at each resize), so the game draws at the
// screen's own pixels rather than scaled up: the device's ratio, lowered to keep the picture at most
// twice the 1280x720 design size. Sharper shows nothing more and costs memory in every raster and
// frame buffer.
var scrubMaxDesignScale = 2;
Module['scrubPixelRatio'] = function () {
  var ratio = window.devicePixelRatio || 1;
  var box = Module['canvas'] && Module['canvas'].getBoundingClientRect();
  if (box && box.width > 0 && box.height > 0)
    ratio = Math.min(ratio, scrubMaxDesignScale / Math.min(box.width / 1280, box.height / 720));
  return ratio;
};
// A move to a screen of another density can change the ratio without a resize, which is when SDL
// looks at it: it is told by one.
function scrubWatchPixelRatio() {
  if (!window.matchMedia) return;
  var query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
  var changed = function () {
    if (query.removeEventListener) query.removeEventListener('change', changed);
    else query.removeListener(changed);
    window.dispatchEvent(new Event('resize'));
    scrubWatchPixelRatio();
  };
  if (query.addEventListener) query.addEventListener('change', changed);
  else query.addListener(changed);
}
scrubWatchPixelRatio();

Module['scrubSetTurned'] = function (turned) {
  Module['scrubTurned'] = turned;
  scrubHoldSound('turned', turned);
  if (!turned && scrubWhenTurnedBack) {
    var go = scrubWhenTurnedBack;
    scrubWhenTurnedBack = null;
    go();
  }
};

Module['scrubOpenLink'] = function (url) {
  if (/^mailto:/.test(url)) window.location.href = url;
  else if (/^https:/.test(url)) window.open(url, '_blank', 'noopener');
};

var scrubRunning = false;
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

// The sound stops with the audio context while anything holds it (a hidden tab, a phone held
// upright), and goes on when nothing does; the first touch must not start it meanwhile.
var scrubSoundHolds = {}, scrubAudioPaused = false;
function scrubSoundHeld() {
  for (var why in scrubSoundHolds) if (scrubSoundHolds[why]) return true;
  return false;
}
function scrubHoldSound(why, on) {
  scrubSoundHolds[why] = on;
  var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
  if (!ctx) return;
  if (!ctx.scrubWatched) {
    ctx.scrubWatched = true;
    ctx.addEventListener('statechange', function () {
      if (ctx.state === 'running' && scrubSoundHeld()) { ctx.suspend(); scrubAudioPaused = true; }
    });
  }
  if (scrubSoundHeld()) {
    if (ctx.state === 'running') { ctx.suspend(); scrubAudioPaused = true; }
  } else if (scrubAudioPaused) {
    scrubAudioPaused = false;
    ctx.resume();
  }
}

// A hidden tab gets no frames; the music stops and goes on when shown.
document.addEventListener('visibilitychange', function () {
  if (document.hidden) scrubPageHidden();
  scrubHoldSound('hidden', document.hidden);
});
window.addEventListener('pagehide', scrubPageHidden);

// The device back gesture is a step back in the history: keep one entry to step back from, and
// hand each step to the game as its back key (not while the game stands still).
history.pushState({ scrubtopia: true }, '');
window.addEventListener('popstate', function () {
  if (!scrubRunning) return;
  if (!Module['scrubTurned']) Module['_scrub_web_back']();
  history.pushState({ scrubtopia: true }, '');
});
