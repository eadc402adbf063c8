// The canvas takes at most two device pixels per CSS pixel. SDL sizes it by
// the device's ratio, three on many phones, where each frame then fills
// 2.25 times the pixels of two: a phone slowed 4 times showed far fewer
// frames so (README: the browser's frame cost). `?pixels=N` on the page's
// address sets another cap, to compare.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var cap = Number(new URLSearchParams(location.search).get('pixels')) || 2;
    return Math.min(devicePixelRatio || 1, cap);
  },
});
