// A palette picture mended where pngquant's choice would show (pack.mjs
// makes the palette pictures with it):
//  - fully transparent entries black, as the rasteriser leaves every
//    transparent pixel (filtering mixes that colour into the edges; pngquant
//    picks any colour there);
//  - every pixel whose error (picture-diff.mjs's `pixelError`) passes
//    `target` takes the entry of the palette nearest it by that error
//    instead (a dithered speck on a flat colour, a faint edge pixel given
//    another hue);
//  - pixels no entry serves within `target` get new entries, the worst
//    first, while the palette has room (pngquant is asked for fewer colours
//    to leave it).
import { nearAlpha, pixelError } from './picture-diff.mjs';

export function mendPalette(orig, quant, target) {
  const { rgba } = orig;
  const entries = quant.entries.map((e) => (e[3] === 0 ? [0, 0, 0, 0] : [...e]));
  const index = Uint8Array.from(quant.index);
  const near = nearAlpha(orig);
  const best = new Float64Array(index.length);
  const outliers = [];
  for (let i = 0; i < index.length; i++) {
    best[i] = pixelError(rgba, i * 4, entries[index[i]], near[i]);
    if (best[i] <= target) continue;
    for (let k = 0; k < entries.length; k++) {
      const e = pixelError(rgba, i * 4, entries[k], near[i]);
      if (e < best[i]) {
        best[i] = e;
        index[i] = k;
      }
    }
    if (best[i] > target) outliers.push(i);
  }
  let left = outliers;
  while (left.length && entries.length < 256) {
    let worst = left[0];
    for (const i of left) if (best[i] > best[worst]) worst = i;
    const added = rgba[worst * 4 + 3] === 0 ? [0, 0, 0, 0] : [...rgba.subarray(worst * 4, worst * 4 + 4)];
    entries.push(added);
    for (const i of left) {
      const e = pixelError(rgba, i * 4, added, near[i]);
      if (e < best[i]) {
        best[i] = e;
        index[i] = entries.length - 1;
      }
    }
    left = left.filter((i) => best[i] > target);
  }
  return { entries, index, unmended: left.length };
}
