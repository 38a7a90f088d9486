// Runs inside the emscripten module before the program starts: the page's storage for
// NIXOR.APP, the title picture, the wake-up of the program's waits, and the few calls the
// page (index.html) makes. Plain ES5-style JavaScript, as the rest of nixorapp.js.

// The program's current directory, where it looks for NIXOR.APP and NIXORAPP.OVL. It is
// IndexedDB through emscripten's IDBFS: read back before the program starts, written after
// every piece the program appends (src/host/web/durable.cpp).
var NIXOR_DIR = '/nixor';
var NIXOR_APP = NIXOR_DIR + '/NIXOR.APP';

Module.nixorStorage = { refused: false, why: '' };

function nixorStorageProblem(why) {
  Module.nixorStorage.why = why;
  if (Module.onStorageProblem) Module.onStorageProblem(why);
}

function nixorDescribe(err) {
  if (!err) return 'unknown error';
  var e = err.target && err.target.error ? err.target.error : err;
  var message = e.message || String(e);
  // Chromium's quota error says nothing but its own name.
  return e.name && message !== e.name ? e.name + ': ' + message : e.name || message;
}

// How a sync ends, seen on the database's own transactions. Emscripten's IDBFS (3.1.6)
// listens only for `error` and `complete`, and its error handlers pass on `this.error` of an
// arrow function, which is undefined. Chromium refuses a write beyond the page's quota by
// aborting the transaction at its commit, with no error event at all: IDBFS then never calls
// back, and the program, waiting for the answer to be stored, would wait for good. A request
// that fails instead has its error cancelled by IDBFS's handler (preventDefault), so the
// transaction completes without that piece and IDBFS calls the sync done. So every
// transaction of a sync is watched here: an abort ends the sync with its reason, and a
// complete after any error ends it with that error.
var nixorSettleSync = null;
function nixorWatchTransactions(db) {
  if (db.nixorWatched) return;
  db.nixorWatched = true;
  var open = db.transaction;
  db.transaction = function () {
    var transaction = open.apply(db, arguments);
    var settle = nixorSettleSync;
    var failed = null;
    if (!settle) return transaction;
    transaction.addEventListener('error', function (e) {
      failed = failed || (e.target && e.target.error) || transaction.error ||
               new DOMException('A write to the storage failed.', 'UnknownError');
    });
    transaction.addEventListener('abort', function () {
      settle(transaction.error || failed ||
             new DOMException('The browser cancelled the write.', 'AbortError'));
    });
    transaction.addEventListener('complete', function () {
      if (failed) settle(failed);
    });
    return transaction;
  };
}
// Called before the storage is mounted: IDBFS is defined further down in nixorapp.js than
// this file's text.
function nixorWatchStorage() {
  var getDB = IDBFS.getDB;
  IDBFS.getDB = function (name, callback) {
    getDB(name, function (err, db) {
      if (db) nixorWatchTransactions(db);
      callback(err, db);
    });
  };
}

// One sync at a time: IDBFS compares the whole tree with the database, and two at once
// would each write what the other wrote. A sync ends once: the first of IDBFS's own answer
// and what its transactions showed counts.
var nixorSyncing = Promise.resolve();
function nixorSync(populate) {
  var run = nixorSyncing.then(function () {
    return new Promise(function (resolve) {
      var settled = false;
      var settle = function (err) {
        if (settled) return;
        settled = true;
        if (nixorSettleSync === settle) nixorSettleSync = null;
        resolve(err || null);
      };
      nixorSettleSync = settle;
      try {
        FS.syncfs(populate, settle);
      } catch (e) {
        settle(e);
      }
    });
  });
  nixorSyncing = run.then(function () {});
  return run;
}

// Settles once every sync asked for so far has ended: what a reload from now on finds.
Module.nixorStored = function () { return nixorSyncing; };

// 0 stored; 1 the browser's quota for the page is used up; 2 refused for another reason.
Module.nixorStore = function () {
  return nixorSync(false).then(function (err) {
    if (!err) return 0;
    var e = err.target && err.target.error ? err.target.error : err;
    var full = e && e.name === 'QuotaExceededError';
    nixorStorageProblem((full ? 'the browser\'s storage for this page is full, so it ' : 'the browser ') +
                        'did not keep the last answer (' + nixorDescribe(err) + ').');
    return full ? 1 : 2;
  });
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  nixorWatchStorage();
  FS.mkdir(NIXOR_DIR);
  FS.mount(IDBFS, {}, NIXOR_DIR);
  FS.chdir(NIXOR_DIR);
  addRunDependency('nixor-storage');
  var picture = fetch('NIXORAPP.OVL').then(function (r) {
    return r.ok ? r.arrayBuffer().then(function (b) { return new Uint8Array(b); }) : null;
  }).catch(function () { return null; });
  var stored = nixorSync(true).then(function (err) {
    if (err) {
      Module.nixorStorage.refused = true;
      nixorStorageProblem('the browser refused its storage (' + nixorDescribe(err) +
                          '), so NIXOR.APP cannot be kept.');
    }
  });
  Promise.all([picture, stored]).then(function (got) {
    // The title picture is served beside the page and copied into the program's folder;
    // it is written only when it differs, so that it is stored once, not at every visit.
    var bytes = got[0];
    var path = NIXOR_DIR + '/NIXORAPP.OVL';
    if (bytes) {
      var old = null;
      try { old = FS.readFile(path); } catch (e) {}
      var same = old && old.length === bytes.length && old.every(function (b, i) { return b === bytes[i]; });
      if (!same) FS.writeFile(path, bytes);
    }
    removeRunDependency('nixor-storage');
  });
});

// The program's waits (src/backends/sdl/web_wait.cpp) sleep here until the next input event
// has reached SDL, or until their time-out; nothing runs in between, so an idle tab costs
// nothing. Input is listened for in the capture phase and the wake-up comes after the
// event's own handlers, SDL's among them, have queued it.
var nixorWaiting = null;
Module.nixorSleep = function (timeout_ms, resolve) {
  var timer = 0;
  var done = function () {
    if (nixorWaiting !== done) return;
    nixorWaiting = null;
    if (timer) clearTimeout(timer);
    resolve();
  };
  nixorWaiting = done;
  if (timeout_ms >= 0) timer = setTimeout(done, timeout_ms);
};
function nixorWake() {
  var waiting = nixorWaiting;
  if (waiting) setTimeout(waiting, 0);
}
['keydown', 'keyup', 'keypress', 'mousedown', 'mouseup', 'mousemove', 'mouseleave', 'mouseenter',
 'touchstart', 'touchend', 'touchmove', 'touchcancel',
 'blur', 'focus', 'resize', 'visibilitychange', 'fullscreenchange'].forEach(function (type) {
  window.addEventListener(type, nixorWake, true);
});

// The canvas in the screen's own pixels (src/backends/sdl/web/web_canvas.h). The browser
// snaps the canvas's box to whole screen pixels and says how many in a ResizeObserver's
// device-pixel-content-box; where it does not (Safari, older browsers), its CSS size times
// devicePixelRatio, rounded, is the nearest. `used` is the size the program draws at now.
var nixorPixels = { used: [0, 0], exact: null };
Module.nixorCanvasPixels = function () {
  var canvas = Module.canvas;
  var r = canvas.getBoundingClientRect();
  var ratio = window.devicePixelRatio || 1;
  var e = nixorPixels.exact;
  var p = e && e.cssW === r.width && e.cssH === r.height && e.ratio === ratio ? [e.w, e.h] :
    [Math.round(r.width * ratio), Math.round(r.height * ratio)];
  p = [Math.max(p[0], 1), Math.max(p[1], 1)];
  nixorPixels.used = p;
  return p;
};
// Calls `resized` whenever that size is no longer the one the program draws at: after a
// resize or a rotation of the window, a change of the page's layout, or another ratio (the
// browser's zoom, a move to another monitor).
Module.nixorWatchCanvas = function (resized) {
  var canvas = Module.canvas;
  var check = function () {
    var used = nixorPixels.used;
    var now = Module.nixorCanvasPixels();
    nixorPixels.used = used;
    if (now[0] !== used[0] || now[1] !== used[1]) {
      resized();
      nixorWake();
    }
  };
  if (typeof ResizeObserver === 'function') {
    var observer = new ResizeObserver(function (entries) {
      var entry = entries[entries.length - 1];
      var box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      var r = canvas.getBoundingClientRect();
      // Chromium's device emulation can report the CSS size there; such a size is not taken.
      var ratio = window.devicePixelRatio || 1;
      if (box && (Math.abs(box.inlineSize - r.width * ratio) >= 1 ||
                  Math.abs(box.blockSize - r.height * ratio) >= 1)) box = null;
      nixorPixels.exact = box ? { w: box.inlineSize, h: box.blockSize, cssW: r.width, cssH: r.height, ratio: ratio } : null;
      check();
    });
    try {
      observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch (e) {
      observer.observe(canvas);
    }
  }
  window.addEventListener('resize', check);
};
// The pointer's place in those pixels, with its fraction: a picture pixel of a phone's screen
// is less than one CSS pixel, and the mouse events' places (and SDL's) are whole CSS pixels.
// Pointer events are taken where there are any, as they carry the fraction and come for the
// mouse, a finger and a pen alike; the mouse events after them would round it away.
var nixorPointer = null;
function nixorPointerMoved(e) {
  var canvas = Module.canvas;
  if (!canvas) return;
  var r = canvas.getBoundingClientRect();
  if (!r.width || !r.height) return;
  var used = nixorPixels.used;
  nixorPointer = [(e.clientX - r.left) * used[0] / r.width, (e.clientY - r.top) * used[1] / r.height];
}
(typeof PointerEvent === 'function' ? ['pointerdown', 'pointermove', 'pointerup']
                                     : ['mousedown', 'mousemove', 'mouseup']).forEach(function (type) {
  window.addEventListener(type, nixorPointerMoved, true);
});
Module.nixorPointerPlace = function () { return nixorPointer; };

// For the page: the bytes of NIXOR.APP as they are kept (null when there is none yet), and
// the removal of the file from the storage.
Module.nixorAppBytes = function () {
  try {
    return FS.readFile(NIXOR_APP);
  } catch (e) {
    return null;
  }
};
Module.nixorDeleteApp = function () {
  try { FS.unlink(NIXOR_APP); } catch (e) {}
  return nixorSync(false);
};

// Web Audio calls SDL's mixer for every 21 ms buffer, silent or not, which costs an idle tab
// about 2 % of a core (against 0.1 % without sound output). After a second of silence the
// page's AudioContext is suspended; every change of what the mixer plays resumes it first
// (src/backends/sdl/sdl_audio.cpp), and the tone generator, which counts samples, not time,
// then plays the tone whole from its start.
var nixorSilentBuffers = 0;
var nixorAudioSuspended = false;
function nixorWatchAudio() {
  var SDL2 = Module['SDL2'];
  var node = SDL2 && SDL2.audio && SDL2.audio.scriptProcessorNode;
  if (!node || node.nixorWatched) return;
  node.nixorWatched = true;
  var mix = node.onaudioprocess;
  node.onaudioprocess = function (e) {
    mix(e);
    var data = e.outputBuffer.getChannelData(0);
    for (var i = 0; i < data.length; i++) {
      if (data[i] !== 0) {
        nixorSilentBuffers = 0;
        return;
      }
    }
    if (++nixorSilentBuffers >= 48 && SDL2.audioContext.state === 'running') {
      nixorAudioSuspended = true;
      SDL2.audioContext.suspend().catch(function () {});
    }
  };
}
Module.nixorAudioChanged = function () {
  nixorWatchAudio();
  nixorSilentBuffers = 0;
  var context = Module['SDL2'] && Module['SDL2'].audioContext;
  if (nixorAudioSuspended && context) {
    nixorAudioSuspended = false;
    context.resume().catch(function () {});
  }
};
