// The JavaScript side of the browser game, linked into mavrok.js ahead of
// the generated code (so FS and IDBFS are in reach): saved games, audio
// that starts on the first touch, the first-frame signal and the status
// hook. The page (page/page.js) sets up Module before this runs.

// Saved games: IDBFS mounted on the save folder, read once before the game
// starts, copied to IndexedDB after every write (saves.hpp tells why that
// keeps every file whole).
Module['mavrokSaves'] = (function () {
  var state = { loaded: false, synced: 0, failed: 0, pending: false, error: null };
  var busy = false;
  var again = false;
  function fail(what, err) {
    if (!state.error) console.warn('mavrok: ' + what + ': ' + err);
    state.error = String(err);
  }
  function sync() {
    state.pending = true;
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) {
        state.failed++;
        fail('the profile could not be saved', err);
      } else {
        state.synced++;
      }
      if (again) {
        again = false;
        sync();
      } else {
        state.pending = false;
      }
    });
  }
  function mount(dir, ready) {
    function done() {
      state.loaded = true;
      ready();
    }
    try {
      FS.mount(IDBFS, {}, dir);
    } catch (e) {
      fail('saves last only until the page closes', e);
      done();
      return;
    }
    FS.syncfs(true, function (err) {
      if (err) fail('the saved profile could not be read', err);
      done();
    });
  }
  return { mount: mount, sync: sync, state: state };
})();

// Browsers start sound only in answer to a gesture, and a touch becomes one
// only when it ends: SDL's own resume listens for touchstart, which is not.
// A call or another app's sound can suspend it again at any time, so every
// later gesture resumes it while it is not running.
(function () {
  var events = ['touchend', 'mouseup', 'keydown'];
  function resume() {
    var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
    if (ctx && ctx.state !== 'running' && ctx.state !== 'closed') ctx.resume().catch(function () {});
  }
  events.forEach(function (e) { document.addEventListener(e, resume, true); });
})();

Module['mavrokFirstFrame'] = function () {
  Module['firstFrameMs'] = performance.now();
  if (Module['onMavrokFirstFrame']) Module['onMavrokFirstFrame'](Module['firstFrameMs']);
};

Module['mavrokEnded'] = function () {
  if (Module['onMavrokEnded']) Module['onMavrokEnded']();
};

// The game's status (main.cpp) with the page's own: the saves, the sound
// and the time of the first frame.
Module['mavrokStatus'] = function () {
  var s = Module['calledRun'] ? JSON.parse(Module['ccall']('mavrok_status', 'string', [], [])) : { started: false };
  var saves = Module['mavrokSaves'].state;
  s.saves = { loaded: saves.loaded, synced: saves.synced, failed: saves.failed, pending: saves.pending, error: saves.error };
  var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
  s.audio = ctx ? ctx.state : 'none';
  s.firstFrameMs = Module['firstFrameMs'] === undefined ? null : Module['firstFrameMs'];
  return s;
};
