// Makes the page folder a web server serves, from the linked game, the
// page's sources and a desktop build's assets:
//   node tools/web/pack.mjs --game DIR --page-src DIR --assets DIR --out DIR --work DIR
//                           [--art DIR] [--jobs N]
// --game holds mavrok.js and mavrok.wasm; --work keeps what is slow to make
// again (the effects as Ogg, the pictures recompressed), by content.
//
// What comes out (src/platform/web/README.md tells the whole of it):
//  - every file but index.html, sw.js and the manifest under a name with its
//    content's hash, so it can be cached for ever; those three are small and
//    revalidated;
//  - the assets in packages, one per step of the delivery order: the first
//    two (the lists; the logo's pictures and the fonts) before the game
//    starts, the rest one after the other while it plays; each screen
//    group's files are in its package or an earlier one (the logo's sound
//    alone may come after its screen);
//  - .br and .gz beside every file that shrinks by compressing;
//  - the service worker's list of the whole game, under one version.
import { execFile, execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { EFFECT_FALLBACK_QUALITY, EFFECT_QUALITIES, effectFigures, withinEffectBound } from './effect-spectra.mjs';
import { mendPalette } from './palette.mjs';
import { PICTURE_BOUND, pictureFileError, withinBound } from './picture-diff.mjs';
import { readPng, writePalettePng } from './png.mjs';

// pngquant's colours for a palette picture: mendPalette may add the rest of
// the 256 for pixels none of these serves.
const PALETTE_COLOURS = 224;
const THEME = '#000000';

function arg(name, fallback) {
  const i = process.argv.indexOf(name);
  if (i >= 0 && i + 1 < process.argv.length) return process.argv[i + 1];
  if (fallback === undefined) {
    console.error(`pack.mjs: ${name} is missing`);
    process.exit(2);
  }
  return fallback;
}

const gameDir = path.resolve(arg('--game'));
const pageSrc = path.resolve(arg('--page-src'));
const assets = path.resolve(arg('--assets'));
const out = path.resolve(arg('--out'));
const work = path.resolve(arg('--work'));
const artDir = arg('--art', '');
const jobs = Number(arg('--jobs', String(Math.max(1, Math.min(4, os.cpus().length)))));

const sha = (buf) => crypto.createHash('sha256').update(buf).digest('hex');
const readJson = (f) => JSON.parse(fs.readFileSync(f, 'utf8'));

// Runs fn over items, `jobs` at a time.
async function eachLimited(items, fn) {
  let next = 0;
  await Promise.all(Array.from({ length: Math.min(jobs, items.length) }, async () => {
    while (next < items.length) await fn(items[next++]);
  }));
}

const run = (cmd, args) => new Promise((resolve, reject) => {
  execFile(cmd, args, (err, stdout, stderr) => (err ? reject(new Error(`${cmd}: ${stderr || err.message}`)) : resolve()));
});

// A file made from `src` by a tool, kept in the work folder under the hash of
// its input and of how it was made. Two inputs of the same content (pictures
// that look alike) share one making: made side by side, they would race for
// one temporary file.
const making = new Map();  // dst -> promise of dst
function derived(kind, src, ext, make) {
  const key = sha(Buffer.concat([Buffer.from(kind), fs.readFileSync(src)]));
  const dst = path.join(work, kind, key + ext);
  if (!making.has(dst)) {
    making.set(dst, (async () => {
      if (!fs.existsSync(dst)) {
        fs.mkdirSync(path.dirname(dst), { recursive: true });
        const tmp = `${dst}.${process.pid}.tmp`;
        await make(tmp);
        fs.renameSync(tmp, dst);
      }
      return dst;
    })());
  }
  return making.get(dst);
}

// --- what the game reads, by its path in the game's file system ---------------

const lists = readJson(path.join(assets, 'pictures.json')).groups;
const fonts = readJson(path.join(assets, 'fonts.json'));

// path in the game -> file on disk
const files = new Map();
for (const f of ['sprites.json', 'pictures.json', 'fonts.json']) files.set(`/assets/${f}`, path.join(assets, f));
for (const { file } of Object.values(fonts)) {
  files.set(file.startsWith('/') ? file : `/assets/${file}`, file.startsWith('/') ? file : path.join(assets, file));
}
const wavs = fs.readdirSync(path.join(assets, 'sounds')).filter((f) => f.endsWith('.wav')).sort();
const pngs = fs.readdirSync(path.join(assets, 'sprites')).filter((f) => f.endsWith('.png')).sort();
const tracks = fs.readdirSync(path.join(assets, 'music')).filter((f) => f.endsWith('.ogg')).sort();

// A short hash of our modules that make a kind of file, so that the work
// folder's copies made by an older version of them are not taken.
const codeHash = (...modules) => sha(Buffer.concat(modules.map((m) => fs.readFileSync(new URL(m, import.meta.url))))).slice(0, 8);

// What prepareMedia chose for each picture and effect, for the report.
const media = { pictures: {}, effects: {} };

const encodeEffect = (src, q) => derived(`ogg-q${q}`, src, '.ogg', (tmp) =>
  run('oggenc', ['--quiet', '-q', String(q), '--serial', '1', '-o', tmp, src]));

// The lowest quality that keeps the effect within EFFECT_BOUND
// (effect-spectra.mjs), or the quality of before for one that none keeps.
async function effectQuality(src) {
  const kind = `effect-fit-${codeHash('./effect-spectra.mjs')}`;
  const fit = await derived(kind, src, '.json', async (tmp) => {
    let chosen = null;
    for (const quality of EFFECT_QUALITIES) {
      const figures = effectFigures(src, await encodeEffect(src, quality));
      if (withinEffectBound(figures)) {
        chosen = { quality, ...figures };
        break;
      }
    }
    chosen ||= { quality: EFFECT_FALLBACK_QUALITY, ...effectFigures(src, await encodeEffect(src, EFFECT_FALLBACK_QUALITY)) };
    fs.writeFileSync(tmp, JSON.stringify(chosen));
  });
  return readJson(fit);
}

// pngquant's palette, mended where it would show (palette.mjs), then
// zopflipng.
const palettePicture = (src) => derived(`palette-${PALETTE_COLOURS}-${codeHash('./palette.mjs', './picture-diff.mjs', './png.mjs')}`, src, '.png', async (tmp) => {
  const quant = `${tmp}.quant.png`, plain = `${tmp}.plain.png`;
  await run('pngquant', ['--speed', '1', '--strip', '--force', '-o', quant, String(PALETTE_COLOURS), src]);
  const orig = readPng(fs.readFileSync(src));
  const mended = mendPalette(orig, readPng(fs.readFileSync(quant)), PICTURE_BOUND.maxError * 0.9);
  fs.writeFileSync(plain, writePalettePng(orig.width, orig.height, mended.entries, mended.index));
  await run('zopflipng', ['-y', '--iterations=5', plain, tmp]);
  fs.rmSync(quant);
  fs.rmSync(plain);
});

async function prepareMedia() {
  const tasks = [];
  // Effects in Ogg Vorbis, which the browser build's mixer decodes as it
  // loads them, each at the lowest quality that keeps its spectrum.
  for (const w of wavs) {
    tasks.push(async () => {
      const src = path.join(assets, 'sounds', w);
      const fit = await effectQuality(src);
      const ogg = await encodeEffect(src, fit.quality);
      files.set(`/assets/sounds/${w.replace(/\.wav$/, '.ogg')}`, ogg);
      media.effects[w] = { ...fit, bytes: fs.statSync(ogg).size };
    });
  }
  // Pictures as a palette where that shows no change (picture-diff.mjs's
  // bound) and is smaller, otherwise recompressed without a change of a
  // pixel.
  for (const p of pngs) {
    tasks.push(async () => {
      const src = path.join(assets, 'sprites', p);
      const lossless = await derived('zopflipng', src, '.png', async (tmp) => {
        await run('zopflipng', ['-y', '--iterations=5', src, tmp]);
        if (fs.statSync(tmp).size >= fs.statSync(src).size) fs.copyFileSync(src, tmp);
      });
      const palette = await palettePicture(src);
      const error = pictureFileError(src, palette);
      const kept = withinBound(error) && fs.statSync(palette).size < fs.statSync(lossless).size;
      files.set(`/assets/sprites/${p}`, kept ? palette : lossless);
      media.pictures[p] = {
        encoding: kept ? 'palette' : 'lossless',
        bytes: fs.statSync(kept ? palette : lossless).size,
        losslessBytes: fs.statSync(lossless).size,
        paletteBytes: fs.statSync(palette).size,
        maxError: error.maxError,
        blockShift: error.blockShift,
        psnr: Number.isFinite(error.psnr) ? error.psnr : null,
      };
    });
  }
  for (const t of tracks) files.set(`/assets/music/${t}`, path.join(assets, 'music', t));
  await eachLimited(tasks, (t) => t());
}

// The fonts cut to the glyphs the game draws: its texts are printable ASCII
// (tests/web/font_test.mjs fails on a text with any other character), a
// tenth of the font's bytes. The outlines, metrics, hinting and kerning of
// those glyphs are kept as they are, so drawn text does not change a pixel.
const GLYPHS = '20-7E';
const PYTHON = process.env.MAVROK_PYTHON || '/usr/bin/python3';  // Debian's, with python3-fonttools and python3-pil
async function subsetFonts() {
  for (const [inGame, src] of [...files]) {
    if (!/\.(otf|ttf)$/i.test(inGame)) continue;
    files.set(inGame, await derived(`font-${GLYPHS}`, src, path.extname(src), (tmp) =>
      run(PYTHON, ['-m', 'fontTools.subset', src, `--unicodes=${GLYPHS}`, '--layout-features=*', '--notdef-outline',
        `--output-file=${tmp}`])));
  }
}

// The page's own pictures, shown before the game's first frame, as lossless
// WebP too (a third smaller; not a pixel changes, nor the colours under
// transparent ones): the page offers both and the browser takes WebP where
// it can. With Debian's python3-pil.
function losslessWebp(png) {
  return derived('webp-lossless', png, '.webp', (tmp) => run(PYTHON, ['-c',
    'import sys\nfrom PIL import Image\nImage.open(sys.argv[1]).save(sys.argv[2], "WEBP", lossless=True, quality=100, method=6, exact=True)',
    png, tmp]));
}

// --- the delivery order ------------------------------------------------------
// The logo's screen first (the game starts with it), then what the tutorial
// shares with later screens and the screen a first visit meets next (the
// tutorial; a profile past it fetches that package last, delivery.js), the
// menu, the run (its Loading screen waits for its pictures and effects, the
// run itself for its music too), what follows a run, and the rest. A track
// asked for before it is there starts once it arrives. While a run's
// screens are up nothing else is fetched (delivery.js), so the run never
// shares the network or the processor with a download.
const TUTORIAL_GROUP = 'tutorial';  // a first launch's alone: the page may leave it for last
// The logo's sound (52 KB, a tenth of what the first frame waits for) comes
// right after the start's packages: the logo plays it 16 to 20 frames in, and a
// browser starts sound only at a first touch anyway. Nothing waits for it:
// there in time it plays, otherwise the logo is silent that once.
const LATE_SOUNDS = ['snd_logo'];
// The game's start comes in two: the lists, which the game's code reads as
// it sets up (its window, renderer and sound device: a quarter of a second
// on a slow phone), and the logo's pictures and the fonts, which only the
// game itself needs; the page asks for that second package so that it
// arrives while the code sets up, after the wasm (`start`: the packages the
// game's start waits for).
const LISTS = ['sprites.json', 'pictures.json', 'fonts.json'].map((f) => `/assets/${f}`);
const ORDER = [
  { name: 'boot', extra: LISTS, start: true },
  { name: 'logo', groups: ['logo'], extra: [...files.keys()], except: LATE_SOUNDS.map((x) => `/assets/sounds/${x}.ogg`), start: true },
  { name: 'logo-sound', sounds: LATE_SOUNDS, unwaited: true },
  // What the tutorial shows that later screens show too (the street, the
  // zombies): every player needs it, so the tutorial's own package is one
  // a profile past it can leave for last.
  { name: 'shared', sharedOf: TUTORIAL_GROUP },
  { name: 'tutorial', groups: [TUTORIAL_GROUP] },
  { name: 'menu', groups: ['main menu'] },
  { name: 'run', groups: ['run'] },
  { name: 'music-run', music: ['music_run'], screens: ['Level_1'] },
  { name: 'results', groups: ['results'] },
  { name: 'music-menu', music: ['music_menu'] },
  // The heavy weapons' frenzy tracks: a run starts them at a pickup, which
  // shows only for a weapon the profile has unlocked. Such a profile's run
  // waits for them (and gets them right after its own music); the others'
  // runs never play them. The store where they are unlocked needs `more`,
  // which comes after, so they are here by then.
  { name: 'music-frenzy', music: ['music_mavrok_m60', 'music_mavrok_rpg'], frenzy: true },
  { name: 'more', groups: ['store', 'options and credits'], rest: true },
];
const RUN_GROUP = 'run';

// Each screen's packages: its own step's and every one holding a file of its
// group (a button the menu shares with the tutorial travels in `shared`), so
// the page may fetch them in another order than this one.
const groupFiles = (g) => [...g.pictures.map((x) => `/assets/sprites/${x}.png`), ...(g.sounds || []).map((x) => `/assets/sounds/${x}.ogg`)];
const groupNamed = (name) => {
  const g = lists.find((x) => x.name === name);
  if (!g) throw new Error(`pictures.json has no group "${name}"`);
  return g;
};

function packagesOf() {
  const placed = new Map();  // path -> package index
  const packages = [];
  const groupPackage = {};
  const needs = {};  // screen -> Set of package indices
  const need = (screen, i) => (needs[screen] ||= new Set()).add(i);
  for (const step of ORDER) {
    const paths = [];
    const take = (p) => {
      if (!placed.has(p) && files.has(p) && !(step.except || []).includes(p)) {
        placed.set(p, packages.length);
        paths.push(p);
      }
    };
    for (const p of step.extra || []) take(p);
    if (step.sharedOf) {
      const others = new Set(lists.filter((g) => g.name !== step.sharedOf).flatMap(groupFiles));
      for (const p of groupFiles(groupNamed(step.sharedOf))) if (others.has(p)) take(p);
    }
    for (const gname of step.groups || []) {
      const g = groupNamed(gname);
      for (const p of groupFiles(g)) take(p);
      for (const screen of g.screens) need(screen, packages.length);
    }
    for (const t of step.music || []) take(`/assets/music/${t}.ogg`);
    for (const x of step.sounds || []) take(`/assets/sounds/${x}.ogg`);
    for (const screen of step.screens || []) need(screen, packages.length);
    if (step.rest) for (const p of [...files.keys()].sort()) take(p);
    packages.push({ name: step.name, paths, unwaited: !!step.unwaited, start: !!step.start, frenzy: !!step.frenzy });
  }
  for (const g of lists) {
    for (const s of g.screens) {
      if (!(s in needs)) throw new Error(`group "${g.name}" is in no package`);
      for (const p of groupFiles(g)) if (placed.has(p) && !packages[placed.get(p)].unwaited) need(s, placed.get(p));
    }
  }
  for (const [screen, set] of Object.entries(needs)) groupPackage[screen] = [...set].sort((a, b) => a - b);
  return { packages, groupPackage };
}

// A package: a little-endian 32-bit length, that many bytes of JSON listing
// [path, size] in order, then the files' bytes one after the other.
function packageBytes(paths) {
  const bodies = paths.map((p) => fs.readFileSync(files.get(p)));
  const index = Buffer.from(JSON.stringify(paths.map((p, i) => [p, bodies[i].length])));
  const head = Buffer.alloc(4);
  head.writeUInt32LE(index.length);
  return Buffer.concat([head, index, ...bodies]);
}

// How many of the last bytes of `bytes` brotli sends as about `sent` bytes.
const ROUND_TRIP = 32 * 1024;
function sentTail(bytes, sent) {
  const size = (n) => zlib.brotliCompressSync(bytes.subarray(bytes.length - n), {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9 },
  }).length;
  let lo = 0, hi = bytes.length;
  while (hi - lo > 4096) {
    const mid = (lo + hi) >> 1;
    if (size(mid) <= sent) lo = mid;
    else hi = mid;
  }
  return lo;
}

// --- naming, compressing -------------------------------------------------------

const written = [];  // { url, bytes }
function emit(name, bytes, { hashed = true } = {}) {
  let url = name;
  if (hashed) {
    const ext = path.extname(name);
    url = `${name.slice(0, name.length - ext.length)}.${sha(bytes).slice(0, 12)}${ext}`;
  }
  fs.writeFileSync(path.join(out, url), bytes);
  // Pictures and Vorbis are compressed already; text, code and packages of
  // lists gain.
  if (!/\.(png|ogg|webp)$/.test(url)) {
    const br = zlib.brotliCompressSync(bytes, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    });
    if (br.length < bytes.length * 0.95) {
      fs.writeFileSync(path.join(out, url + '.br'), br);
      fs.writeFileSync(path.join(out, url + '.gz'), zlib.gzipSync(bytes, { level: 9 }));
    }
  }
  written.push({ url, bytes: bytes.length });
  return url;
}

// Icons from the logo's zombie hand: its badge on the page's colour, the
// whole badge for "any" use and inside the middle 60 % for "maskable" (the
// safe zone a launcher's mask keeps).
function icons() {
  const svgPath = path.join(artDir, 'logo.svg');
  if (!artDir || !fs.existsSync(svgPath)) throw new Error('--art must hold logo.svg for the icons');
  const svg = fs.readFileSync(svgPath, 'utf8');
  // The badge: a circle about (320, 150), radius 110 with its stroke.
  const crop = (half) => `${320 - half} ${150 - half} ${2 * half} ${2 * half}`;
  const make = (size, half) => {
    const s = svg.replace(/<svg([^>]*?)width="\d+" height="\d+" viewBox="[^"]*"/,
      `<svg$1width="${size}" height="${size}" viewBox="${crop(half)}"`)
      // the badge alone: the logo's words below it are clipped away
      .replace(/(<svg[^>]*>)/, `$1<defs><clipPath id="icon-badge"><circle cx="320" cy="150" r="116"/></clipPath></defs>` +
        `<rect x="-1000" y="-1000" width="4000" height="4000" fill="${THEME}"/><g clip-path="url(#icon-badge)">`)
      .replace(/<\/svg>\s*$/, '</g></svg>\n');
    return execFileSync('rsvg-convert', ['-f', 'png'], { input: s, maxBuffer: 64 << 20 });
  };
  return {
    // The tab's icon: small, since the browser asks for it before the
    // game's first frame.
    icon32: emit('icon-32.png', make(32, 124)),
    icon192: emit('icon-192.png', make(192, 124)),
    icon512: emit('icon-512.png', make(512, 124)),
    maskable: emit('icon-maskable-512.png', make(512, 192)),
    apple: emit('apple-touch-icon.png', make(180, 124)),
  };
}

async function main() {
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  await prepareMedia();
  await subsetFonts();
  const { packages, groupPackage } = packagesOf();

  const names = {};
  names['mavrok.wasm'] = emit('mavrok.wasm', fs.readFileSync(path.join(gameDir, 'mavrok.wasm')));
  names['mavrok.js'] = emit('mavrok.js', fs.readFileSync(path.join(gameDir, 'mavrok.js')));
  const delivered = packages.map((p) => {
    const bytes = packageBytes(p.paths);
    return { name: p.name, url: emit(`mavrok-${p.name}.data`, bytes), bytes: bytes.length, files: p.paths.length };
  });
  for (const f of ['title', 'loading']) {
    const png = files.get(`/assets/sprites/${f}.png`);
    names[`${f}.png`] = emit(`${f}.png`, fs.readFileSync(png));
    names[`${f}.webp`] = emit(`${f}.webp`, fs.readFileSync(await losslessWebp(png)));
  }
  // The page's words in the game's first font, cut as the game's copy is.
  const firstFont = Object.values(fonts)[0].file;
  const fontFile = files.get(firstFont.startsWith('/') ? firstFont : `/assets/${firstFont}`);
  names['game-font'] = emit(`game-font${path.extname(fontFile)}`, fs.readFileSync(fontFile));
  names['page.css'] = emit('page.css', Buffer.concat([
    // swap: the page's words show at once in a fallback and take the game's
    // font when it comes.
    Buffer.from(`@font-face { font-family: Game; src: url(${names['game-font']}); font-display: swap; }\n`),
    fs.readFileSync(path.join(pageSrc, 'page.css')),
  ]));
  names['page.js'] = emit('page.js', fs.readFileSync(path.join(pageSrc, 'page.js')));
  names['delivery.js'] = emit('delivery.js', fs.readFileSync(path.join(pageSrc, 'delivery.js')));
  const icon = icons();

  const manifest = {
    name: 'Mavrok: Streets of the Dead',
    short_name: 'Mavrok',
    description: 'One finger, many zombies: run the street and shoot the dead.',
    start_url: './',
    scope: './',
    display: 'fullscreen',
    orientation: 'landscape',
    theme_color: THEME,
    background_color: THEME,
    icons: [
      { src: icon.icon192, sizes: '192x192', type: 'image/png', purpose: 'any' },
      { src: icon.icon512, sizes: '512x512', type: 'image/png', purpose: 'any' },
      { src: icon.maskable, sizes: '512x512', type: 'image/png', purpose: 'maskable' },
    ],
  };
  emit('manifest.webmanifest', Buffer.from(JSON.stringify(manifest, null, 2) + '\n'), { hashed: false });

  // Everything the page may ask for, for the service worker's copy; its
  // version is the hash of the list, so any change makes a new one.
  const delivery = {
    wasm: names['mavrok.wasm'],
    wasmBytes: fs.statSync(path.join(out, names['mavrok.wasm'])).size,
    // The bytes a slow link's round trip carries (150 ms at 1.6 Mbit/s), and
    // how many of the wasm's last bytes that is as sent: its end (data,
    // names) packs far tighter than its code, so the page could not tell
    // from the bytes arrived.
    roundTrip: ROUND_TRIP,
    wasmTail: sentTail(fs.readFileSync(path.join(gameDir, 'mavrok.wasm')), ROUND_TRIP),
    packages: delivered.map(({ name, url, bytes }) => ({ name, url, bytes })),
    start: packages.filter((p) => p.start).length,
    screens: groupPackage,
    run: lists.find((g) => g.name === RUN_GROUP).screens,
    tutorial: groupNamed(TUTORIAL_GROUP).screens,
    // The frenzy tracks' package, which the run's own screen (Level_1, where
    // a pickup starts them) waits for once a heavy weapon is unlocked.
    frenzy: { package: packages.findIndex((p) => p.frenzy), screens: ['Level_1'] },
  };
  const html = fs.readFileSync(path.join(pageSrc, 'index.html'), 'utf8')
    .replaceAll('@PAGE_CSS@', names['page.css'])
    .replaceAll('@PAGE_JS@', names['page.js'])
    .replaceAll('@DELIVERY_JS@', names['delivery.js'])
    .replaceAll('@MAVROK_JS@', names['mavrok.js'])
    .replaceAll('@TITLE_PNG@', names['title.png'])
    .replaceAll('@LOADING_PNG@', names['loading.png'])
    .replaceAll('@TITLE_WEBP@', names['title.webp'])
    .replaceAll('@LOADING_WEBP@', names['loading.webp'])
    .replaceAll('@APPLE_ICON@', icon.apple)
    .replaceAll('@ICON_32@', icon.icon32)
    .replaceAll('@THEME@', THEME)
    .replaceAll('@DELIVERY@', JSON.stringify(delivery));
  if (/@[A-Z_0-9]+@/.test(html)) throw new Error(`index.html keeps a placeholder: ${html.match(/@[A-Z_0-9]+@/)[0]}`);
  emit('index.html', Buffer.from(html), { hashed: false });

  const keep = ['./', 'manifest.webmanifest', ...written.filter((w) => w.url !== 'index.html' && w.url !== 'manifest.webmanifest').map((w) => w.url)];
  const version = sha(Buffer.from(JSON.stringify(keep) + html)).slice(0, 16);
  const sw = fs.readFileSync(path.join(pageSrc, 'sw.js'), 'utf8')
    .replace('@VERSION@', version)
    .replace('@FILES@', JSON.stringify(keep));
  emit('sw.js', Buffer.from(sw), { hashed: false });

  // What was made, for the README's figures and the tests.
  const report = {
    version,
    packages: delivered,
    files: written,
    wasm: { bytes: fs.statSync(path.join(out, names['mavrok.wasm'])).size },
    // each picture's and effect's encoding and figures, by name
    media: Object.fromEntries(Object.entries(media).map(([k, v]) => [k, Object.fromEntries(Object.entries(v).sort())])),
  };
  fs.writeFileSync(path.join(work, 'delivery-report.json'), JSON.stringify(report, null, 2) + '\n');
  for (const p of delivered) console.log(`${p.name.padEnd(11)} ${String(p.files).padStart(4)} files ${(p.bytes / 1e3).toFixed(0).padStart(6)} KB`);
}

main().catch((e) => {
  console.error(`pack.mjs: ${e.message}`);
  process.exit(1);
});
