// How the game's files reach the page. index.html names them
// (window.mavrokDelivery, written by tools/web/pack.mjs): the wasm and the
// asset packages in the order the game needs them. The first package (the
// logo's screen, the lists, the fonts) is written into the file system
// before the game starts; the others are fetched one after the other from
// then on and written as each arrives. A screen whose package has not been
// written waits (the game asks Module.mavrokScreenReady) behind the loading
// bar. While the run's screens are up nothing but what the run needs is
// fetched: a download of anything else is broken off there and started
// again once the run is over. Once everything is here the service worker
// is registered, and it keeps the whole game for the next visit and for
// offline play.
(function () {
  var plan = window.mavrokDelivery;
  var packages = plan.packages;
  var state = {
    written: 0,          // packages in the file system, in order
    received: 0,         // bytes of all packages and the wasm so far
    fetching: null,      // name of the package on its way
    waitingFor: null,    // the screen held back for its files
    broken: 0,           // downloads broken off for a run
    error: null,
    serviceWorker: 'none',
  };
  var bootBytes = packages[0].bytes + (plan.wasmBytes || 0);
  var bodies = [];       // arrived, not yet written
  var fsReady = false;
  var loading = document.getElementById('loading');
  var fill = document.getElementById('loading-fill');

  function bar(f) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, f)) * 100) + '%';
  }

  function fail(what) {
    state.error = what;
    document.getElementById('loading-error').textContent = 'Mavrok could not load: ' + what;
    loading.classList.remove('done');
  }

  // Reads a response to its end, counting bytes as they come.
  function readAll(res, onBytes) {
    if (!res.ok) return Promise.reject(new Error(res.url + ': ' + res.status));
    if (!res.body || !res.body.getReader) return res.arrayBuffer();
    var reader = res.body.getReader();
    var parts = [];
    var size = 0;
    function pump() {
      return reader.read().then(function (r) {
        if (r.done) {
          var all = new Uint8Array(size);
          var at = 0;
          parts.forEach(function (p) { all.set(p, at); at += p.length; });
          return all.buffer;
        }
        parts.push(r.value);
        size += r.value.length;
        onBytes(r.value.length);
        return pump();
      });
    }
    return pump();
  }

  function counted(n) {
    state.received += n;
    // Until the first frame the bar is the game's start: its package and
    // the wasm; later, while a screen waits, the way to that screen's package.
    if (state.waitingFor) waitBar();
    else if (!loading.classList.contains('done')) bar(0.9 * state.received / bootBytes);
  }

  // A package: a 32-bit length, that much JSON listing [path, size], then
  // the files one after the other.
  function write(buf) {
    var head = new DataView(buf, 0, 4).getUint32(0, true);
    var index = JSON.parse(new TextDecoder().decode(new Uint8Array(buf, 4, head)));
    var at = 4 + head;
    index.forEach(function (entry) {
      var p = entry[0];
      var dir = p.substring(0, p.lastIndexOf('/'));
      Module.FS_createPath('/', dir.substring(1), true, true);
      Module.FS_createDataFile(dir, p.substring(dir.length + 1), new Uint8Array(buf, at, entry[1]), true, true, true);
      at += entry[1];
    });
    state.written++;
  }

  function flush() {
    if (!fsReady) return;
    while (bodies.length && bodies[0].index === state.written) write(bodies.shift().buf);
    if (state.written === packages.length) {
      if (state.waitingFor) waitBar();
      keepForLater();
    }
  }

  function fetchPackage(i, signal) {
    return fetch(packages[i].url, signal ? { signal: signal } : {}).then(function (res) {
      return readAll(res, counted);
    }).then(function (buf) {
      bodies.push({ index: i, buf: buf });
      bodies.sort(function (a, b) { return a.index - b.index; });
      flush();
    });
  }

  // Asked for as soon as the page runs, not when mavrok.js gets to it.
  var wasmResponse = fetch(plan.wasm);

  // The wasm streams into the compiler as it downloads, counted for the bar.
  Module.instantiateWasm = function (imports, done) {
    wasmResponse.then(function (res) {
      if (!res.ok) throw new Error(plan.wasm + ': ' + res.status);
      var source = res;
      if (res.body && window.TransformStream) {
        var count = new TransformStream({
          transform: function (chunk, c) { counted(chunk.length); c.enqueue(chunk); }
        });
        source = new Response(res.body.pipeThrough(count), { headers: { 'Content-Type': 'application/wasm' } });
      }
      // Browsers without streaming compilation compile it once it is all in.
      if (!WebAssembly.instantiateStreaming) {
        return source.arrayBuffer().then(function (b) { return WebAssembly.instantiate(b, imports); });
      }
      return WebAssembly.instantiateStreaming(source, imports);
    }).then(function (r) {
      wasmHere = true;
      pump();
      done(r.instance, r.module);
    }).catch(function (e) { fail(String(e && e.message || e)); });
    return {};
  };

  var bootHere = false;
  var wasmHere = false;
  var next = 1;             // the next package to fetch
  var inFlight = null;      // { index, abort }
  var inRun = false;        // one of the run's screens is up
  var runNeeds = 0;         // packages the run's screens need
  (plan.run || []).forEach(function (s) { runNeeds = Math.max(runNeeds, neededFor(s)); });

  // The later packages, one at a time once the start's own bytes are in (so
  // they never slow the first frame), and during a run only the run's own.
  function pump() {
    if (inFlight || !bootHere || !wasmHere || next >= packages.length) return;
    if (inRun && next >= runNeeds) return;
    var i = next;
    var ctl = window.AbortController ? new AbortController() : null;
    inFlight = { index: i, abort: ctl ? ctl.abort.bind(ctl) : null };
    state.fetching = packages[i].name;
    fetchPackage(i, ctl && ctl.signal).then(function () {
      inFlight = null;
      state.fetching = null;
      next = i + 1;
      pump();
    }, function (e) {
      inFlight = null;
      state.fetching = null;
      if (e && e.name === 'AbortError') pump();
      else fail(String(e && e.message || e));
    });
  }

  // A screen starts: the run's screens break off what they do not need.
  function entered(screen) {
    var run = (plan.run || []).indexOf(screen) >= 0;
    if (run === inRun) return;
    inRun = run;
    if (inRun && inFlight && inFlight.index >= runNeeds && inFlight.abort) {
      state.broken++;
      inFlight.abort();
    }
    if (!inRun) pump();
  }

  var boot = fetchPackage(0).then(function () {
    bootHere = true;
    pump();
  });
  boot.catch(function (e) { fail(String(e && e.message || e)); });

  Module.preRun = (Module.preRun || []).concat([function () {
    Module.addRunDependency('mavrok-boot');
    boot.then(function () {
      fsReady = true;
      flush();
      Module.removeRunDependency('mavrok-boot');
    });
  }]);

  function neededFor(screen) {
    var i = plan.screens[screen];
    return i === undefined ? 0 : i + 1;
  }

  function waitBar() {
    var need = neededFor(state.waitingFor), total = 0, done = 0;
    for (var i = 0; i < need; i++) total += packages[i].bytes;
    // What is written counts whole; the one on its way by what came of it.
    for (i = 0; i < Math.min(state.written, need); i++) done += packages[i].bytes;
    bar(total ? done / total : 1);
  }

  Module.mavrokScreenReady = function (screen) {
    var ready = state.written >= neededFor(screen);
    if (!ready && state.waitingFor !== screen) {
      state.waitingFor = screen;
      loading.classList.remove('done');
      waitBar();
    } else if (ready && state.waitingFor) {
      state.waitingFor = null;
      loading.classList.add('done');
    }
    if (ready) entered(screen);
    return ready;
  };
  Module.mavrokDelivery = state;

  // Everything is here: the service worker copies it from the browser's
  // cache (no second download) and serves the next visit.
  function keepForLater() {
    if (!('serviceWorker' in navigator) || state.serviceWorker !== 'none') return;
    state.serviceWorker = 'registering';
    navigator.serviceWorker.register('sw.js').then(function (reg) {
      state.serviceWorker = 'registered';
      return navigator.serviceWorker.ready;
    }).then(function () {
      state.serviceWorker = 'ready';
    }).catch(function (e) {
      state.serviceWorker = 'failed: ' + e;
    });
  }
})();
