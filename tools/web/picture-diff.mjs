// How far a recompressed picture is from the rasterised one, as the game
// draws it (straight alpha, blended, linearly filtered):
//   node tools/web/picture-diff.mjs SRC_DIR OTHER_DIR   (a row per picture in both)
// - the largest error of any pixel: in its alpha, or in one colour channel
//   weighted by the most that colour can show (`showsAt`): linear filtering
//   mixes a pixel's straight colour with its neighbours' at their alpha, so
//   a wrong colour under a faint edge pixel shows at about a quarter of an
//   opaque neighbour's weight, and one under pixels transparent all round
//   never shows;
// - the largest shift of the average over any 8 x 8 block (premultiplied,
//   each channel): the eye sees a broad change of colour or a band in a
//   gradient at a far smaller amplitude than a lone pixel's noise, and
//   dithering keeps these averages;
// - PSNR over premultiplied RGBA: the error of the whole.
// PICTURE_BOUND keeps a palette picture only where none of it shows; the web
// README ("Sizes") has the figures and how it was chosen.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { readPng } from './png.mjs';

export const PICTURE_BOUND = { maxError: 0.03, blockShift: 0.01, psnr: 45 };
const BLOCK = 8;

// The most a pixel's straight colour can weigh on the screen, as alpha, when
// its own alpha is `own` and its neighbours' at most `near`: between the two,
// at a filter weight s for the pixel, its colour counts s * (s * own +
// (1 - s) * near), which peaks at near^2 / (4 (near - own)) where near > 2 own.
export function showsAt(own, near) {
  return near > 2 * own ? (near * near) / (4 * (near - own)) : own;
}

// Per pixel, the largest alpha of it and its eight neighbours.
export function nearAlpha(img) {
  const { width: w, height: h, rgba } = img;
  const out = new Uint8Array(w * h);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      let m = 0;
      for (let yy = Math.max(0, y - 1); yy <= Math.min(h - 1, y + 1); yy++) {
        for (let xx = Math.max(0, x - 1); xx <= Math.min(w - 1, x + 1); xx++) m = Math.max(m, rgba[(yy * w + xx) * 4 + 3]);
      }
      out[y * w + x] = m;
    }
  }
  return out;
}

// One pixel's error (0..1): `p` [r, g, b, a] against the original's pixel at
// byte offset o, whose neighbourhood's alpha is `near`.
export function pixelError(rgba, o, p, near) {
  const weight = showsAt(Math.max(rgba[o + 3], p[3]), Math.max(near, p[3]));
  let e = Math.abs(rgba[o + 3] - p[3]);
  for (let c = 0; c < 3; c++) e = Math.max(e, (Math.abs(rgba[o + c] - p[c]) * weight) / 255);
  return e / 255;
}

// Per 8 x 8 block, the largest shift of its average in one premultiplied
// channel or alpha (0..1); pictures of one size.
function blockShifts(a, b) {
  const { width: w, height: h } = a;
  const pa = a.rgba, pb = b.rgba;
  const bw = Math.ceil(w / BLOCK), bh = Math.ceil(h / BLOCK);
  const sums = new Float64Array(bw * bh * 4), counts = new Uint32Array(bw * bh);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const o = (y * w + x) * 4, blk = Math.floor(y / BLOCK) * bw + Math.floor(x / BLOCK);
      counts[blk]++;
      for (let c = 0; c < 3; c++) sums[blk * 4 + c] += (pa[o + c] * pa[o + 3] - pb[o + c] * pb[o + 3]) / 255;
      sums[blk * 4 + 3] += pa[o + 3] - pb[o + 3];
    }
  }
  const shifts = new Float64Array(bw * bh);
  for (let blk = 0; blk < bw * bh; blk++) {
    for (let c = 0; c < 4; c++) shifts[blk] = Math.max(shifts[blk], Math.abs(sums[blk * 4 + c]) / counts[blk] / 255);
  }
  return { shifts, bw, block: BLOCK };
}

export function pictureError(a, b) {
  if (a.width !== b.width || a.height !== b.height) {
    return { maxError: 1, blockShift: 1, psnr: 0, at: [0, 0], size: `${b.width}x${b.height} for ${a.width}x${a.height}` };
  }
  const { width: w, height: h } = a;
  const pa = a.rgba, pb = b.rgba;
  const nearA = nearAlpha(a), nearB = nearAlpha(b);
  let sq = 0, worst = 0, at = [0, 0];
  for (let i = 0; i < w * h; i++) {
    const o = i * 4;
    const e = pixelError(pa, o, pb.subarray(o, o + 4), Math.max(nearA[i], nearB[i]));
    if (e > worst) {
      worst = e;
      at = [i % w, Math.floor(i / w)];
    }
    for (let c = 0; c < 3; c++) sq += ((pa[o + c] * pa[o + 3] - pb[o + c] * pb[o + 3]) / 255) ** 2;
    sq += (pa[o + 3] - pb[o + 3]) ** 2;
  }
  const { shifts, bw } = blockShifts(a, b);
  let blockShift = 0, shiftAt = [0, 0];
  shifts.forEach((s, blk) => {
    if (s > blockShift) {
      blockShift = s;
      shiftAt = [(blk % bw) * BLOCK, Math.floor(blk / bw) * BLOCK];
    }
  });
  const mse = sq / (w * h * 4);
  return { maxError: worst, at, blockShift, shiftAt, psnr: mse === 0 ? Infinity : 10 * Math.log10((255 * 255) / mse) };
}

export const withinBound = (e, bound = PICTURE_BOUND) =>
  e.maxError <= bound.maxError && e.blockShift <= bound.blockShift && e.psnr >= bound.psnr;

export const pictureFileError = (src, other) => pictureError(readPng(fs.readFileSync(src)), readPng(fs.readFileSync(other)));

export const describe = (e) =>
  `max error ${(e.maxError * 100).toFixed(2)} % at ${e.at}, block shift ${(e.blockShift * 100).toFixed(2)} %, PSNR ${e.psnr.toFixed(1)} dB`;

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
  const [srcDir, otherDir] = process.argv.slice(2);
  if (!srcDir || !otherDir) {
    console.error('usage: node tools/web/picture-diff.mjs SRC_DIR OTHER_DIR');
    process.exit(2);
  }
  let srcBytes = 0, otherBytes = 0, over = 0;
  console.log('picture                       max error %  at         block shift %   PSNR dB      KB -> KB');
  for (const name of fs.readdirSync(srcDir).filter((f) => f.endsWith('.png')).sort()) {
    const other = path.join(otherDir, name);
    if (!fs.existsSync(other)) continue;
    const e = pictureFileError(path.join(srcDir, name), other);
    const sa = fs.statSync(path.join(srcDir, name)).size, sb = fs.statSync(other).size;
    srcBytes += sa;
    otherBytes += sb;
    if (!withinBound(e)) over++;
    console.log(`${name.padEnd(30)} ${(e.maxError * 100).toFixed(2).padStart(10)}  ${e.at.join(',').padEnd(10)} ` +
      `${(e.blockShift * 100).toFixed(2).padStart(13)} ${e.psnr.toFixed(1).padStart(9)} ${(sa / 1e3).toFixed(1).padStart(8)} -> ${(sb / 1e3).toFixed(1)}` +
      `${withinBound(e) ? '' : '  over'}`);
  }
  console.log(`${over} over the bound (max error ${PICTURE_BOUND.maxError * 100} %, block shift ${PICTURE_BOUND.blockShift * 100} %, ` +
    `PSNR ${PICTURE_BOUND.psnr} dB); ${(srcBytes / 1e6).toFixed(2)} MB -> ${(otherBytes / 1e6).toFixed(2)} MB`);
}
