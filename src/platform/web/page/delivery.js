// How the game's files reach the page. index.html names them
// (window.mavrokDelivery, written by tools/web/pack.mjs): the wasm and the
// asset packages in the order a first visit needs them. The first package
// (the lists) is written into the file system before the game's code runs,
// the second (the logo's pictures, the fonts) before the game starts
// (Module.mavrokStartReady); the others are fetched one after the other from
// then on and written as each arrives, the tutorial's own package once the
// game has said where the player goes first (Module.mavrokPathKnown: a
// profile past the tutorial fetches it last). A screen whose packages have not all been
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
    written: 0,          // packages in the file system
    asked: [],           // the packages' names in the order they were asked for
    received: 0,         // bytes of all packages and the wasm so far
    fetching: null,      // name of the package on its way
    waitingFor: null,    // the screen held back for its files
    broken: 0,           // downloads broken off for a run
    error: null,
    serviceWorker: 'none',
  };
  // The packages the game's start waits for: the lists (before its code
  // runs) and the logo's screen (before the game itself starts).
  var startCount = plan.start || 1;
  var bootBytes = (plan.wasmBytes || 0);
  for (var k = 0; k < startCount; k++) bootBytes += packages[k].bytes;
  var bodies = [];       // arrived, not yet written
  var fsReady = false;
  var isWritten = packages.map(function () { return false; });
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
  function write(i, buf) {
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
    isWritten[i] = true;
    state.written++;
  }

  function flush() {
    if (!fsReady) return;
    while (bodies.length) {
      var b = bodies.shift();
      write(b.index, b.buf);
    }
    if (state.written === packages.length) {
      if (state.waitingFor) waitBar();
      keepForLater();
    }
  }

  function fetchPackage(i, signal, onBytes) {
    return fetch(packages[i].url, signal ? { signal: signal } : {}).then(function (res) {
      return readAll(res, function (n) {
        counted(n);
        if (onBytes) onBytes(n);
      });
    }).then(function (buf) {
      bodies.push({ index: i, buf: buf });
      flush();
    });
  }

  // Asked for as the page first paints, not when mavrok.js gets to it: the
  // loading screen's pictures then have the first round trips to themselves
  // (and Lighthouse, which counts into the largest paint every request
  // begun before it, sees the page's picture, not the wasm). A hidden tab
  // paints nothing, so it asks after 100 ms at most.
  var wasmResponse = new Promise(function (resolve) {
    var asked = false;
    function ask() {
      if (asked) return;
      asked = true;
      resolve(fetch(plan.wasm));
    }
    requestAnimationFrame(function () { setTimeout(ask, 0); });
    setTimeout(ask, 100);
  });

  // The wasm streams into the compiler as it downloads, counted for the bar.
  Module.instantiateWasm = function (imports, done) {
    wasmResponse.then(function (res) {
      if (!res.ok) throw new Error(plan.wasm + ': ' + res.status);
      var source = res;
      if (res.body && window.TransformStream) {
        var count = new TransformStream({
          transform: function (chunk, c) {
            wasmGot += chunk.length;
            counted(chunk.length);
            c.enqueue(chunk);
            pump();
          }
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
  var wasmGot = 0;          // of plan.wasmBytes, as they stream in
  var pathKnown = false;    // the game said where the player goes first
  // The heavy weapons' frenzy tracks: Level_1 waits for them once the game
  // says a heavy weapon is unlocked (its pickups then show in a run).
  var frenzy = plan.frenzy && plan.frenzy.package >= 0 ? plan.frenzy : null;
  var heavy = false;
  var order = packages.map(function (p, i) { return i; }).slice(1);  // the lists come first, below
  var next = 0;             // the next package to fetch, in order
  var flights = [];         // on their way: { index, abort, left }
  var inRun = false;        // one of the run's screens is up
  var runNeeds = {};        // packages the run's screens need (but the frenzy's: runNeed)
  (plan.run || []).forEach(function (s) {
    neededFor(s).forEach(function (i) { runNeeds[i] = true; });
  });
  // The tutorial's own packages, those no other screen needs: where they
  // go waits for the game's word.
  var tutorialOwn = [];
  (function () {
    var tutorial = plan.tutorial || [], others = {};
    Object.keys(plan.screens).forEach(function (s) {
      if (tutorial.indexOf(s) < 0) neededFor(s).forEach(function (i) { others[i] = true; });
    });
    tutorial.forEach(function (s) {
      neededFor(s).forEach(function (i) { if (!others[i] && tutorialOwn.indexOf(i) < 0) tutorialOwn.push(i); });
    });
  })();

  // The later packages, one at a time, the tutorial's own only once the game
  // has said what it meets first, and during a run only the run's own. The
  // first of them (the logo's screen, which the game's start waits for) is
  // asked for as the wasm's last round trip of bytes is on its way: it then
  // arrives while the game's code sets up (its window, renderer, sound
  // device), and the link does not idle. Until it and the logo's sound are
  // on their way, the next is asked for only as the one on its way has a
  // round trip of bytes left, so nothing shares the link with them; then as
  // it has about 64 KB left, so the link does not idle between two.
  var OVERLAP = 64 * 1024;
  var ROUND_TRIP = plan.roundTrip || 32 * 1024;
  function startHere() {
    for (var k = 0; k < startCount; k++) if (!isWritten[k]) return false;
    return true;
  }
  function wasmNearlyHere() {
    if (wasmHere) return true;
    return plan.wasmBytes > 0 && plan.wasmBytes - wasmGot <= (plan.wasmTail || 0);
  }
  function pump() {
    if (!bootHere || !wasmNearlyHere() || next >= order.length) return;
    var lead = next <= startCount ? ROUND_TRIP : OVERLAP;
    if (flights.length > 1 || (flights.length === 1 && flights[0].left > lead)) return;
    var i = order[next];
    if (inRun && !runNeed(i)) return;
    if (!pathKnown && tutorialOwn.indexOf(i) >= 0) return;
    next++;
    var ctl = window.AbortController ? new AbortController() : null;
    var flight = { index: i, abort: ctl ? ctl.abort.bind(ctl) : null, left: packages[i].bytes };
    flights.push(flight);
    state.fetching = packages[i].name;
    state.asked.push(packages[i].name);
    function landed() {
      flights.splice(flights.indexOf(flight), 1);
      state.fetching = flights.length ? packages[flights[flights.length - 1].index].name : null;
    }
    fetchPackage(i, ctl && ctl.signal, function (n) {
      var was = flight.left;
      flight.left -= n;
      if ((was > OVERLAP && flight.left <= OVERLAP) || (was > ROUND_TRIP && flight.left <= ROUND_TRIP)) pump();
    }).then(function () {
      landed();
      pump();
    }, function (e) {
      landed();
      if (e && e.name === 'AbortError') {
        order.splice(next, 0, i);  // fetched again after the run
        pump();
      } else {
        fail(String(e && e.message || e));
      }
    });
  }

  // A screen starts: the run's screens break off what they do not need.
  function entered(screen) {
    var run = (plan.run || []).indexOf(screen) >= 0;
    if (run === inRun) return;
    inRun = run;
    if (inRun) {
      flights.forEach(function (f) {
        if (runNeed(f.index) || !f.abort) return;
        state.broken++;
        f.abort();
      });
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

  // The packages a screen waits for (a screen in none waits for none).
  function neededFor(screen) {
    var own = plan.screens[screen] || [];
    if (heavy && frenzy.screens.indexOf(screen) >= 0 && own.indexOf(frenzy.package) < 0) {
      return own.concat([frenzy.package]);
    }
    return own;
  }
  function runNeed(i) {
    return !!runNeeds[i] || (heavy && i === frenzy.package);
  }
  // A heavy weapon unlocked: the frenzy's package is one the run waits for,
  // so it goes right after the last the run needs, if not asked for yet.
  function heavyUnlocked(yes) {
    if (!yes || heavy || !frenzy) return;
    heavy = true;
    var at = order.indexOf(frenzy.package);
    if (at < next) return;
    order.splice(at, 1);
    var after = next;
    for (var k = next; k < order.length; k++) if (runNeeds[order[k]]) after = k + 1;
    order.splice(after, 0, frenzy.package);
  }

  function waitBar() {
    var total = 0, done = 0;
    // What is written counts whole.
    neededFor(state.waitingFor).forEach(function (i) {
      total += packages[i].bytes;
      if (isWritten[i]) done += packages[i].bytes;
    });
    bar(total ? done / total : 1);
  }

  // Called by the game once it has read the profile: whether the logo leads
  // into the tutorial. A profile past it gets the tutorial's own packages
  // (those no other screen needs) after everything else.
  Module.mavrokPathKnown = function (tutorialAhead, heavyWeapon) {
    if (pathKnown) return;
    pathKnown = true;
    heavyUnlocked(heavyWeapon);
    // None of them has been asked for yet.
    if (!tutorialAhead) {
      order = order.filter(function (i) { return tutorialOwn.indexOf(i) < 0; }).concat(tutorialOwn);
    }
    pump();
  };

  // Asked by the game before it starts (main.cpp): the logo's screen is
  // written.
  Module.mavrokStartReady = function () { return startHere(); };

  Module.mavrokScreenReady = function (screen, heavyWeapon) {
    heavyUnlocked(heavyWeapon);
    var ready = neededFor(screen).every(function (i) { return isWritten[i]; });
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
