// The JavaScript side of the browser game, linked into mavrok.js ahead of
// the generated code (so FS is in reach): saved games, audio
// that starts on the first touch, the first-frame signal and the status
// hook. The page (page/page.js) sets up Module before this runs.

// Saved games. The game writes its files to the in-memory file system;
// each written file is then copied to IndexedDB, into the database and
// object store IDBFS used before (so a profile saved by an earlier build is
// read as it stands), with one record more: which tab may write.
//
// One tab writes the profile: the one holding the Web Lock. A tab that finds
// it held and is looked at takes over when the writer is out of view (it
// saves and lets go) or does not answer (frozen in the background: its lock
// is taken); a writer in view goes on, and the other tab says so and waits
// (a tab closed frees the lock) or takes over on "Play here". Every copy
// checks, in its own transaction, that this tab is still the writer, so a
// tab woken after its lock was taken never writes over the new writer's.
//
// A copy that fails (a full quota, a connection the browser closed, the
// site's data cleared) is counted and tried again, over a new connection,
// with every file, until one gets through.
Module['mavrokSaves'] = (function () {
  var LOCK = 'mavrok-profile';
  var FILES = 'FILE_DATA';  // IDBFS's store: path -> { timestamp, mode, contents }
  var META = 'mavrok';      // 'writer' -> the token of the tab that writes
  var DB_VERSION = 22;      // IDBFS's 21, plus META
  var RETRY_FIRST_MS = 1000, RETRY_MAX_MS = 15000;
  // A copy is a few kilobytes: one not done by then never will be.
  var WATCHDOG_MS = 10000;
  // How long a writer gets to say whether it is in view, and, asked to hand
  // over, before its lock is taken.
  var ASK_MS = 1000, HANDOVER_MS = 2000;

  var state = {
    loaded: false, synced: 0, failed: 0, failures: {}, pending: false, failing: false, error: null,
    // 'waiting' (another tab writes), 'here', 'elsewhere' (taken by another tab), 'off' (no storage)
    writer: 'waiting', locks: !!(navigator.locks && navigator.locks.request), persisted: null,
  };
  var token = Date.now().toString(36) + Math.random().toString(36).slice(2);
  var dir = null, ready = null, onElsewhere = null;
  var db = null;
  var claimed = false;  // the writer record names this tab
  var seenWriter;       // the writer record as the profile was read
  var dirty = {};
  var busy = false, retryTimer = null, retryMs = RETRY_FIRST_MS;
  var letGo = null;        // releases the Web Lock
  var waitAbort = null;    // cancels the queued lock request
  var askTimer = null, taking = false;
  var idleWaiters = [];    // run once no copy is in flight
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(LOCK) : null;

  function note(what, err) {
    if (!state.error) console.warn('mavrok: ' + what + ': ' + err);
    state.error = String(err);
  }
  function path(name) { return dir + '/' + name; }
  function isProfileFile(name) { return name !== '.' && name !== '..' && !/\.tmp$/.test(name); }

  function overlay(shown) {
    var el = document.getElementById('elsewhere');
    if (el) el.classList.toggle('shown', shown);
  }

  function dropDb() {
    if (db) {
      try { db.close(); } catch (e) {}
    }
    db = null;
  }

  // `done` once: with what IndexedDB answered, or with a TimeoutError (and
  // the connection dropped) when it has not answered in time.
  function watched(what, done) {
    var finished = false;
    var timer = setTimeout(function () {
      dropDb();
      end(new DOMException(what + ' did not finish', 'TimeoutError'));
    }, WATCHDOG_MS);
    function end(err) {
      if (finished) return;
      finished = true;
      clearTimeout(timer);
      done(err);
    }
    return end;
  }

  function openDb(done) {
    if (db) return done(null);
    var gaveUp = false;
    var finish = watched('opening IndexedDB', function (err) {
      gaveUp = !!err;
      done(err);
    });
    var req;
    try {
      req = indexedDB.open(dir, DB_VERSION);
    } catch (e) {
      return finish(e);
    }
    req.onupgradeneeded = function () {
      var d = req.result;
      var files = d.objectStoreNames.contains(FILES) ? req.transaction.objectStore(FILES) : d.createObjectStore(FILES);
      if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
      if (!d.objectStoreNames.contains(META)) d.createObjectStore(META);
    };
    req.onsuccess = function () {
      var d = req.result;
      if (gaveUp) return d.close();  // too late: the watchdog gave up on it
      // WebKit closes connections of background tabs; another tab's
      // upgrade asks this one to close. Either way the next copy reconnects.
      d.onclose = function () { if (db === d) db = null; };
      d.onversionchange = function () {
        d.close();
        if (db === d) db = null;
      };
      db = d;
      // A new connection may find the database emptied (site data cleared):
      // the next copy carries every file.
      markAll();
      finish(null);
    };
    req.onerror = function (e) {
      e.preventDefault();
      finish(req.error);
    };
    req.onblocked = function () {};  // waits for the other connection to close
  }

  function markAll() {
    if (dir === null) return;
    try {
      FS.readdir(dir).filter(isProfileFile).forEach(function (n) { dirty[n] = true; });
    } catch (e) {}
  }

  // --- loading ------------------------------------------------------------

  // Once this tab may write: marks it the writer and reads the profile, in
  // one transaction. A full quota refuses the mark: the profile is read all
  // the same, and the first copy that gets through sets the mark. A failed
  // read is tried a few times; after that the game plays on a fresh profile
  // that is never copied, so what is stored stays.
  function claimAndLoad(attempt) {
    state.writer = 'here';
    overlay(false);
    if (channel) channel.postMessage({ type: 'claimed', from: token });
    read(true, attempt);
  }

  function read(claim, attempt) {
    openDb(function (err) {
      if (err) return loadFailed(err, attempt);
      var tx;
      try {
        tx = db.transaction([FILES, META], claim ? 'readwrite' : 'readonly');
      } catch (e) {
        dropDb();
        return loadFailed(e, attempt);
      }
      var end = watched('reading the profile', function (e) {
        if (!e) {
          claimed = claim;
          seenWriter = seen;
          found.forEach(function (f) { FS.writeFile(path(f[0]), new Uint8Array(f[1])); });
          dirty = {};
          return loaded();
        }
        if (claim) {
          count(e);
          state.failing = true;
          note('the profile could not be marked as this tab\'s', e);
          return read(false, attempt);
        }
        dropDb();
        loadFailed(e, attempt);
      });
      var found = [], seen;
      tx.objectStore(META).get('writer').onsuccess = function (e) { seen = e.target.result; };
      if (claim) tx.objectStore(META).put(token, 'writer');
      var range = IDBKeyRange.bound(dir + '/', dir + '/\uffff');
      tx.objectStore(FILES).openCursor(range).onsuccess = function (e) {
        var c = e.target.result;
        if (!c) return;
        var name = String(c.primaryKey).slice(dir.length + 1);
        if (name.indexOf('/') < 0 && isProfileFile(name) && c.value && c.value.contents) found.push([name, c.value.contents]);
        c.continue();
      };
      tx.oncomplete = function () { end(null); };
      tx.onabort = function () { end(tx.error || new DOMException('the read was aborted', 'AbortError')); };
    });
  }

  function loadFailed(err, attempt) {
    attempt = attempt || 0;
    count(err);
    if (attempt < 3) {
      setTimeout(function () { claimAndLoad(attempt + 1); }, 500 << attempt);
      return;
    }
    note('the saved profile could not be read; this visit is not saved', err);
    state.writer = 'off';
    state.failing = true;
    if (letGo) letGo();
    loaded();
  }

  function loaded() {
    if (state.loaded) return;
    state.loaded = true;
    if (ready) ready();
  }

  // --- copies -------------------------------------------------------------

  function count(err) {
    state.failed++;
    var name = (err && err.name) || 'Error';
    state.failures[name] = (state.failures[name] || 0) + 1;
  }

  function sync(name) {
    if (isProfileFile(name)) dirty[name] = true;
    state.pending = true;
    copy();
  }

  function copy() {
    if (busy || retryTimer !== null || state.writer !== 'here' || !state.loaded) return;
    var names = Object.keys(dirty);
    if (!names.length) {
      state.pending = false;
      return settled();
    }
    busy = true;
    openDb(function (err) {
      if (err) return copyFailed(err, []);
      // Taken now, between two writes of the game: each copy holds whole
      // files of one moment.
      names = Object.keys(dirty);
      var files = [];
      names.forEach(function (n) {
        try {
          var st = FS.stat(path(n));
          files.push([n, { timestamp: st.mtime, mode: st.mode, contents: FS.readFile(path(n)) }]);
        } catch (e) {}  // gone from memory: nothing to keep
      });
      dirty = {};
      var replaced = false;
      var finish = watched('the copy', function (e) {
        if (replaced) {
          busy = false;
          elsewhere();
        } else if (e) {
          copyFailed(e, names);
        } else {
          claimed = true;
          copied();
        }
      });
      var tx;
      try {
        tx = db.transaction([FILES, META], 'readwrite');
      } catch (e) {  // InvalidStateError: the connection was closed
        dropDb();
        return finish(e);
      }
      function put() {
        var store = tx.objectStore(FILES);
        files.forEach(function (f) { store.put(f[1], path(f[0])); });
      }
      // Another tab's mark, made since this tab's own or, when its own did
      // not fit (a full quota), since it read the profile: that tab writes.
      var meta = tx.objectStore(META);
      meta.get('writer').onsuccess = function (e) {
        var writer = e.target.result;
        if (writer !== undefined && writer !== token && (claimed || writer !== seenWriter)) {
          replaced = true;
          tx.abort();
          return;
        }
        // No record (the database emptied: the site's data cleared), or
        // this tab's mark still to make.
        if (writer !== token) meta.put(token, 'writer');
        put();
      };
      tx.oncomplete = function () { finish(null); };
      tx.onabort = function () {
        if (!replaced) dropDb();
        finish(tx.error || new DOMException('the copy was aborted', 'AbortError'));
      };
    });
  }

  function copied() {
    busy = false;
    state.synced++;
    state.failing = false;
    state.error = null;
    retryMs = RETRY_FIRST_MS;
    copy();
  }

  function copyFailed(err, names) {
    busy = false;
    count(err);
    state.failing = true;
    note('the profile could not be saved', err);
    names.forEach(function (n) { dirty[n] = true; });
    dropDb();  // the next try reconnects and carries every file
    retryTimer = setTimeout(function () {
      retryTimer = null;
      copy();
    }, retryMs);
    retryMs = Math.min(retryMs * 2, RETRY_MAX_MS);
    settled();
  }

  // A failing copy is tried again at once when the tab comes back into view
  // (WebKit closes the connections of hidden tabs), and as it hides or the
  // page goes: a hidden tab's timers are held back or stopped (WebKit
  // suspends its scripts), and a phone may end it unseen, so a retry left
  // to its timer would never come.
  function retryNow() {
    if (retryTimer === null) return;
    clearTimeout(retryTimer);
    retryTimer = null;
    copy();
  }
  document.addEventListener('visibilitychange', retryNow);
  window.addEventListener('pagehide', retryNow);
  Object.defineProperty(state, 'retrying', { enumerable: true, get: function () { return retryTimer !== null; } });

  function settled() {
    if (busy) return;
    var w = idleWaiters;
    idleWaiters = [];
    w.forEach(function (f) { f(); });
  }

  // --- one writer -----------------------------------------------------------

  // Another tab took the profile: this one stops and says so.
  function elsewhere() {
    if (state.writer === 'elsewhere') return;
    state.writer = 'elsewhere';
    state.pending = false;
    if (retryTimer !== null) clearTimeout(retryTimer);
    retryTimer = null;
    dropDb();
    if (onElsewhere) onElsewhere();
    overlay(true);
    if (letGo) letGo();
  }

  // Asked to hand over: the game stops first, so nothing new is written,
  // then what it wrote is copied (or given up on) before the lock goes.
  function handOver() {
    if (state.writer !== 'here') return;
    if (onElsewhere) onElsewhere();
    var late = setTimeout(elsewhere, HANDOVER_MS / 2);
    idleWaiters.push(function () {
      clearTimeout(late);
      elsewhere();
    });
    if (retryTimer !== null) {
      clearTimeout(retryTimer);
      retryTimer = null;
    }
    copy();
  }

  // Asks for the lock; once granted this tab claims the profile and keeps
  // the lock until it hands over. Taken by another tab's "Play here", the
  // request fails: this tab stops.
  function request(options) {
    var granted = false;
    navigator.locks.request(LOCK, options, function (lock) {
      if (!lock) {
        wait();
        return null;
      }
      granted = true;
      waitAbort = null;
      claimAndLoad(0);
      return new Promise(function (resolve) { letGo = resolve; });
    }).then(null, function () {
      if (granted && state.writer === 'here') elsewhere();
    });
  }

  function wait() {
    state.writer = 'waiting';
    overlay(true);
    waitAbort = new AbortController();
    request({ signal: waitAbort.signal });
    ask();
  }

  function inView() { return document.visibilityState === 'visible'; }

  // A waiting tab the player looks at asks the writer whether it is in view
  // too. One that is not (on a phone, the tab this one was opened over) is
  // asked to hand over; one that does not answer (frozen in the background)
  // has its lock taken. A writer in view (another window) goes on, and this
  // tab waits, saying so, until it closes or the player says "Play here".
  function ask() {
    if (state.writer !== 'waiting' || !inView() || !channel || askTimer !== null) return;
    channel.postMessage({ type: 'who', from: token });
    askTimer = setTimeout(function () {
      askTimer = null;
      if (state.writer === 'waiting' && inView()) takeOver();
    }, ASK_MS);
  }

  function writerSays(m) {
    if (askTimer !== null) clearTimeout(askTimer);
    askTimer = null;
    if (state.writer === 'waiting' && inView() && !m.inView) takeOver();
  }

  // The writer is asked to save and let go; its lock is taken if it does not.
  function takeOver() {
    if (state.writer !== 'waiting' || taking) return;
    taking = true;
    if (channel) channel.postMessage({ type: 'handover', from: token });
    setTimeout(function () {
      if (state.writer !== 'waiting' || !waitAbort) return;
      waitAbort.abort();
      waitAbort = null;
      request({ steal: true });
    }, HANDOVER_MS);
  }

  // "Play here" in a tab that was replaced starts the page again, which then
  // takes its turn.
  function playHere() {
    if (state.writer === 'elsewhere') location.reload();
    else takeOver();
  }

  document.addEventListener('visibilitychange', function () {
    if (inView()) ask();
    else if (state.writer === 'here' && channel) channel.postMessage({ type: 'writer', from: token, inView: false });
  });

  if (channel) {
    channel.onmessage = function (e) {
      var m = e.data || {};
      if (m.from === token) return;
      if (m.type === 'handover') handOver();
      else if (m.type === 'who' && state.writer === 'here') {
        channel.postMessage({ type: 'writer', from: token, inView: inView() });
      } else if (m.type === 'writer') writerSays(m);
      // Without Web Locks the newest tab writes; the older one stops at once.
      else if (m.type === 'claimed' && !state.locks && state.writer === 'here') elsewhere();
    };
  }

  function mount(saveDir, whenReady, whenElsewhere) {
    dir = saveDir.replace(/\/+$/, '');
    ready = whenReady;
    onElsewhere = whenElsewhere;
    var button = document.getElementById('play-here');
    if (button) button.addEventListener('click', playHere);
    try {
      FS.mkdirTree(dir);
    } catch (e) {}
    if (typeof indexedDB === 'undefined' || !indexedDB) {
      note('saves last only until the page closes', 'no IndexedDB');
      state.writer = 'off';
      state.failing = true;
      return loaded();
    }
    if (state.locks) request({ ifAvailable: true });
    else claimAndLoad(0);
  }

  // Asked at the first gesture, as some browsers only grant it then.
  // Refused, the saves go on as best-effort storage the browser may clear
  // when short of space; nothing is shown.
  (function () {
    var events = ['touchend', 'mouseup', 'keydown'];
    function ask() {
      events.forEach(function (e) { document.removeEventListener(e, ask, true); });
      if (!navigator.storage || !navigator.storage.persist) return;
      navigator.storage.persisted().then(function (yes) {
        return yes || navigator.storage.persist();
      }).then(function (yes) { state.persisted = !!yes; }, function () { state.persisted = false; });
    }
    events.forEach(function (e) { document.addEventListener(e, ask, true); });
  })();

  return {
    mount: mount, sync: sync, state: state,
    failing: function () { return state.failing; },
  };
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
  s.saves = {
    loaded: saves.loaded, synced: saves.synced, failed: saves.failed, failures: saves.failures, pending: saves.pending,
    failing: saves.failing, error: saves.error, writer: saves.writer, locks: saves.locks, persisted: saves.persisted,
    retrying: saves.retrying,
  };
  var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
  s.audio = ctx ? ctx.state : 'none';
  s.firstFrameMs = Module['firstFrameMs'] === undefined ? null : Module['firstFrameMs'];
  return s;
};
