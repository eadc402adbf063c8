// The page around the game: the loading bar while the data arrives, full
// screen (and landscape, where the browser allows it) on the first tap, and
// the Module object the generated mavrok.js reads.
(function () {
  var fill = document.getElementById('loading-fill');
  var loading = document.getElementById('loading');
  var canvas = document.getElementById('canvas');

  // The data package reports "Downloading data... (loaded/total)"; the rest
  // of the way (starting the game, reading the saves, the first picture
  // loads) is the last tenth of the bar.
  function progress(f) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, f)) * 100) + '%';
  }

  function fail(text) {
    document.getElementById('loading-error').textContent = text;
    loading.classList.remove('done');
  }

  window.Module = {
    canvas: canvas,
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) progress(0.9 * Number(m[1]) / Number(m[2]));
    },
    monitorRunDependencies: function (left) {
      if (left === 0) progress(0.9);
    },
    onMavrokFirstFrame: function () {
      progress(1);
      loading.classList.add('done');
    },
    onMavrokEnded: function () {
      document.getElementById('ended').classList.add('shown');
    },
    onAbort: function (what) {
      fail('Mavrok could not start: ' + what);
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); }
  };

  // Full screen needs a gesture; a touch counts once it ends. It is asked
  // for again on a later tap once the back gesture has left it.
  function goFullScreen() {
    var el = document.documentElement;
    var request = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!request || document.fullscreenElement || document.webkitFullscreenElement) return;
    var p = request.call(el, { navigationUI: 'hide' });
    if (p && p.then) {
      p.then(function () {
        if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
      }).catch(function () {});
    }
  }
  document.addEventListener('touchend', goFullScreen, true);
})();
