// The browser build's pictures and effects as shipped: each picture within
// the bound of looking unchanged against the rasterised one, each effect
// within its spectral bound (or no worse than the quality of before), and
// the measures and the palette mending on small pictures made to show what
// they must catch.
//   node tests/web/media_test.mjs --page DIR --assets DIR
import { execFileSync } from 'node:child_process';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';
import { EFFECT_BOUND, EFFECT_FALLBACK_QUALITY, effectFigures, withinEffectBound } from '../../tools/web/effect-spectra.mjs';
import { mendPalette } from '../../tools/web/palette.mjs';
import { PICTURE_BOUND, describe as told, pictureError, withinBound } from '../../tools/web/picture-diff.mjs';
import { readPng, writePalettePng } from '../../tools/web/png.mjs';
import { option } from './lib.mjs';

const pageDir = option('--page', '');
const assetsDir = option('--assets', '');
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'media-test-'));
process.on('exit', () => fs.rmSync(tmp, { recursive: true, force: true }));

// A w x h picture of one straight RGBA colour; `set` paints single pixels.
function picture(w, h, colour) {
  const rgba = Buffer.alloc(w * h * 4);
  for (let i = 0; i < w * h; i++) rgba.set(colour, i * 4);
  const img = { width: w, height: h, rgba };
  img.set = (x, y, c) => {
    rgba.set(c, (y * w + x) * 4);
    return img;
  };
  return img;
}
const copy = (img) => {
  const c = picture(img.width, img.height, [0, 0, 0, 0]);
  img.rgba.copy(c.rgba);
  return c;
};

// A checkerboard of 6 levels either way over the top left n x n.
function dither(img, n) {
  for (let y = 0; y < n; y++) for (let x = 0; x < n; x++) img.set(x, y, (x + y) % 2 ? [126, 120, 120, 255] : [114, 120, 120, 255]);
  return img;
}

describe('picture error', () => {
  const grey = [120, 120, 120, 255];
  const cases = [
    { what: 'the same picture', a: () => picture(16, 16, grey), b: (a) => copy(a), within: true },
    {
      what: 'another colour under a pixel transparent all round (never drawn)',
      a: () => picture(16, 16, [0, 0, 0, 0]),
      b: (a) => copy(a).set(8, 8, [255, 0, 255, 0]),
      within: true,
    },
    {
      what: 'another colour under a transparent pixel beside an opaque one (filtering mixes it in)',
      a: () => picture(16, 16, [0, 0, 0, 0]).set(8, 8, grey),
      b: (a) => copy(a).set(9, 8, [120, 20, 20, 0]),
      within: false,
    },
    { what: 'a lone pixel 2 % off', a: () => picture(16, 16, grey), b: (a) => copy(a).set(3, 3, [125, 120, 120, 255]), within: true },
    { what: 'a lone pixel 4 % off', a: () => picture(16, 16, grey), b: (a) => copy(a).set(3, 3, [130, 120, 120, 255]), within: false },
    {
      what: 'a whole area 1.6 % off (a colour shift no pixel alone shows)',
      a: () => picture(16, 16, grey),
      b: () => picture(16, 16, [124, 120, 120, 255]),
      within: false,
    },
    { what: 'dithering 2.4 % either way over a patch (the averages kept)', a: () => picture(32, 32, grey), b: (a) => dither(copy(a), 8), within: true },
    { what: 'dithering 2.4 % either way all over (the whole grainier)', a: () => picture(32, 32, grey), b: (a) => dither(copy(a), 32), within: false },
    { what: 'another size', a: () => picture(16, 16, grey), b: () => picture(16, 8, grey), within: false },
  ];
  for (const c of cases) {
    test(c.what, () => {
      const a = c.a();
      const e = pictureError(a, c.b(a));
      assert.equal(withinBound(e), c.within, told(e));
    });
  }
});

describe('palette mending', () => {
  // pngquant's way: one transparent entry of any colour, and a flat yellow
  // given the nearest of too few entries.
  const yellow = [255, 210, 58, 255], red = [200, 30, 30, 255];
  const orig = picture(12, 12, [0, 0, 0, 0]);
  for (let y = 2; y < 10; y++) for (let x = 2; x < 10; x++) orig.set(x, y, x < 6 ? red : yellow);
  const quant = {
    entries: [[71, 112, 76, 0], red, [230, 200, 40, 255]],
    index: Uint8Array.from({ length: 144 }, (_, i) => (orig.rgba[i * 4 + 3] === 0 ? 0 : orig.rgba[i * 4] === 200 ? 1 : 2)),
  };
  const shown = (entries, index) => {
    const img = picture(12, 12, [0, 0, 0, 0]);
    index.forEach((k, i) => img.rgba.set(entries[k], i * 4));
    return img;
  };

  test('the quantised picture as it came shows', () => {
    assert.equal(withinBound(pictureError(orig, shown(quant.entries, quant.index))), false);
  });
  test('mended, it is within the bound, and reads back as written', () => {
    const m = mendPalette(orig, quant, PICTURE_BOUND.maxError * 0.9);
    assert.equal(m.unmended, 0);
    assert.deepEqual(m.entries[0], [0, 0, 0, 0], 'the transparent entry black');
    const e = pictureError(orig, shown(m.entries, m.index));
    assert.ok(withinBound(e), told(e));
    const back = readPng(writePalettePng(12, 12, m.entries, m.index));
    assert.deepEqual(back.rgba, shown(m.entries, m.index).rgba);
  });
  test('a palette of few entries reads back after zopflipng packs it at fewer bits a pixel', () => {
    const index = Uint8Array.from({ length: 64 * 64 }, (_, i) => (i * 7 + (i >> 6)) % 3);
    const entries = [[0, 0, 0, 0], red, [255, 210, 58, 128]];
    const plain = path.join(tmp, 'few.png'), packed = path.join(tmp, 'few-packed.png');
    fs.writeFileSync(plain, writePalettePng(64, 64, entries, index));
    execFileSync('zopflipng', ['-y', '--iterations=1', plain, packed], { stdio: 'ignore' });
    const back = readPng(fs.readFileSync(packed));
    assert.equal(back.colorType, 3);
    assert.ok(back.depth < 8, `zopflipng wrote ${back.depth} bits a pixel`);
    const want = Buffer.concat([...index].map((k) => Buffer.from(entries[k])));
    assert.deepEqual(back.rgba, want);
  });
});

// The packages' files by their path in the game (the format pack.mjs writes:
// a 32-bit length, that much JSON of [path, size], the bodies).
function shipped() {
  const out = new Map();
  for (const f of fs.readdirSync(pageDir).filter((n) => /^mavrok-.*\.data$/.test(n))) {
    const buf = fs.readFileSync(path.join(pageDir, f));
    const len = buf.readUInt32LE(0);
    let pos = 4 + len;
    for (const [p, size] of JSON.parse(buf.toString('utf8', 4, 4 + len))) {
      out.set(p, buf.subarray(pos, pos + size));
      pos += size;
    }
  }
  return out;
}

describe('shipped files', { skip: !pageDir || !assetsDir ? 'needs --page and --assets' : false }, () => {
  const files = pageDir && assetsDir ? shipped() : new Map();
  const pictures = [...files.keys()].filter((p) => p.startsWith('/assets/sprites/'));
  const effects = [...files.keys()].filter((p) => p.startsWith('/assets/sounds/'));

  test('every picture of the assets is shipped', () => {
    const missing = fs.readdirSync(path.join(assetsDir, 'sprites')).filter((f) => f.endsWith('.png') && !files.has(`/assets/sprites/${f}`));
    assert.deepEqual(missing, []);
  });
  test('every shipped picture is within the bound of the rasterised one, and some are palettes', () => {
    const over = [];
    let palettes = 0;
    for (const p of pictures) {
      const got = readPng(files.get(p));
      const e = pictureError(readPng(fs.readFileSync(path.join(assetsDir, 'sprites', path.basename(p)))), got);
      if (!withinBound(e)) over.push(`${p}: ${told(e)}`);
      if (got.colorType === 3 && e.maxError > 0) palettes++;
    }
    assert.deepEqual(over, []);
    assert.ok(palettes > 0, 'no picture ships as a palette that differs from the original');
  });
  test('every shipped effect keeps its spectrum, or is no worse than at the quality of before', () => {
    const over = [];
    for (const p of effects) {
      const wav = path.join(assetsDir, 'sounds', path.basename(p, '.ogg') + '.wav');
      const ogg = path.join(tmp, path.basename(p));
      fs.writeFileSync(ogg, files.get(p));
      const f = effectFigures(wav, ogg);
      if (withinEffectBound(f)) continue;
      const before = path.join(tmp, `before-${path.basename(p)}`);
      execFileSync('oggenc', ['--quiet', '-q', String(EFFECT_FALLBACK_QUALITY), '--serial', '1', '-o', before, wav]);
      const b = effectFigures(wav, before);
      if (f.gap > b.gap + 0.01 || f.snr < b.snr - 0.01) {
        over.push(`${p}: band gap ${f.gap.toFixed(2)} dB (q${EFFECT_FALLBACK_QUALITY} ${b.gap.toFixed(2)}), error ${f.snr.toFixed(1)} dB under (q${EFFECT_FALLBACK_QUALITY} ${b.snr.toFixed(1)})`);
      }
    }
    assert.deepEqual(over, []);
  });
  test('the spectral bound refuses a poor encoding', () => {
    const wav = path.join(assetsDir, 'sounds', 'snd_xp.wav');
    const poor = path.join(tmp, 'poor.ogg');
    execFileSync('oggenc', ['--quiet', '-q', '0', '--serial', '1', '-o', poor, wav]);
    const f = effectFigures(wav, poor);
    assert.equal(withinEffectBound(f), false, `q0: band gap ${f.gap.toFixed(2)} dB, error ${f.snr.toFixed(1)} dB under; bound ${JSON.stringify(EFFECT_BOUND)}`);
  });
});
