// What a phone does to a page in play, answered: the rotate hint covering
// the game, and the screen going dark in the middle of a run. Linked into
// mavrok.js after pre.js.

// The hint shows in portrait (page.css); while it does, the game is in the
// background as for a hidden tab: main.cpp reads the flag every frame.
(function () {
  var portrait = window.matchMedia('(orientation: portrait)');
  function update() { Module['mavrokCovered'] = portrait.matches; }
  update();
  if (portrait.addEventListener) portrait.addEventListener('change', update);
  else if (portrait.addListener) portrait.addListener(update);
})();

// The screen stays awake while a run is played (main.cpp says when), where
// the browser has a wake lock. The browser drops the lock when the page
// hides; it is taken again on return if play goes on.
(function () {
  var want = false;
  var lock = null;
  var asking = false;
  var state = { held: false, supported: !!(navigator.wakeLock && navigator.wakeLock.request) };
  function take() {
    if (!state.supported || lock || asking || !want || document.visibilityState !== 'visible') return;
    asking = true;
    navigator.wakeLock.request('screen').then(function (l) {
      asking = false;
      lock = l;
      state.held = true;
      l.addEventListener('release', function () {
        if (lock === l) lock = null;
        state.held = !!lock;
      });
      if (!want) drop();
    }).catch(function () {
      asking = false;
    });
  }
  function drop() {
    if (!lock) return;
    var l = lock;
    lock = null;
    state.held = false;
    l.release().catch(function () {});
  }
  Module['mavrokPlaying'] = function (playing) {
    want = playing;
    if (want) take();
    else drop();
  };
  document.addEventListener('visibilitychange', take);
  Module['mavrokWakeLock'] = state;
})();
