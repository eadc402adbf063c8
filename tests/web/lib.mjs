// What every browser test of the page shares: finding Chromium, starting it
// as the page's tests need it, the page's status hook, touches in screen
// pixels, checks, and reading Chromium's PNG screenshots.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { readPng } from '../../tools/web/png.mjs';

export const SCREEN_W = 960;
export const SCREEN_H = 640;

export function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

// The three options every browser test takes: --page (the built page
// folder), --modules (a folder holding node_modules/playwright-core) and
// --shots (where screenshots go). Exits with a usage line when one of the
// first two is missing.
export function testOptions(script) {
  const pageDir = option('--page');
  const modulesDir = option('--modules');
  const shotsDir = option('--shots', path.join(process.cwd(), 'web-shots'));
  if (!pageDir || !modulesDir) {
    console.error(`usage: node tests/web/${script} --page DIR --modules DIR [--shots DIR]`);
    process.exit(2);
  }
  return { pageDir, modulesDir, shotsDir };
}

export function findChromium() {
  if (process.env.MAVROK_CHROMIUM) return process.env.MAVROK_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch {}
    }
  }
  return null;
}

// --- checks -------------------------------------------------------------

let passed = 0;
let failed = 0;
export function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
  return ok;
}

// --- PNG reading, enough for Chromium's screenshots ----------------------

export function decodePng(buf) {
  const { width, height, rgba } = readPng(buf);
  const px = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; i++) rgba.copy(px, i * 3, i * 4, i * 4 + 3);
  return { width, height, px };
}

// Mean brightness, its spread and the share of pixels that are not black,
// inside a rectangle of the image.
export function stats(img, r) {
  let sum = 0, sum2 = 0, lit = 0, n = 0;
  for (let y = Math.max(0, r.y); y < Math.min(img.height, r.y + r.h); y++) {
    for (let x = Math.max(0, r.x); x < Math.min(img.width, r.x + r.w); x++) {
      const i = (y * img.width + x) * 3;
      const v = (img.px[i] + img.px[i + 1] + img.px[i + 2]) / 3;
      sum += v;
      sum2 += v * v;
      if (v > 24) lit++;
      n++;
    }
  }
  const mean = sum / n;
  return { mean, spread: Math.sqrt(Math.max(0, sum2 / n - mean * mean)), lit: lit / n };
}

// Mean absolute difference of two images of one size, inside a rectangle.
export function difference(a, b, r) {
  let d = 0, n = 0;
  for (let y = r.y; y < r.y + r.h; y++) {
    for (let x = r.x; x < r.x + r.w; x++) {
      const i = (y * a.width + x) * 3;
      d += Math.abs(a.px[i] - b.px[i]) + Math.abs(a.px[i + 1] - b.px[i + 1]) + Math.abs(a.px[i + 2] - b.px[i + 2]);
      n += 3;
    }
  }
  return d / n;
}

// --- the page -----------------------------------------------------------

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function status(page) {
  return page.evaluate(() => (window.Module && Module.mavrokStatus ? Module.mavrokStatus() : { started: false }));
}

export async function waitFor(page, what, pred, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let s;
  while (Date.now() < end) {
    s = await status(page);
    if (pred(s)) return s;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}; last status ${JSON.stringify(s)}`);
}

// The game's 960 x 640 screen inside the canvas, in page pixels (CSS), as
// the game letterboxes it.
export async function screenBox(page) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  });
  const scale = Math.min(r.w / SCREEN_W, r.h / SCREEN_H);
  const w = SCREEN_W * scale, h = SCREEN_H * scale;
  return { x: r.x + (r.w - w) / 2, y: r.y + (r.h - h) / 2, w, h, scale };
}

export function toPage(box, sx, sy) {
  return { x: box.x + sx * box.scale, y: box.y + sy * box.scale };
}

// Real touch events, through the browser's input pipeline.
export async function touch(cdp, type, p) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
}

export async function tap(cdp, p) {
  await touch(cdp, 'touchStart', p);
  await sleep(60);
  await touch(cdp, 'touchEnd', p);
}

// Taps the main menu's Play until the menu hands over (its buttons pop in
// first; a tap may land while one is still growing).
export async function tapPlay(page, cdp) {
  await sleep(1500);
  const box = await screenBox(page);
  for (let i = 0; i < 10 && (await status(page)).screen === 'Main_Room'; i++) {
    await tap(cdp, toPage(box, 480, 300));
    await sleep(500);
  }
}

// Debian's Chromium, headless, with the flags this machine's closed network
// and a machine without a GPU need, and any EXTRA of a test's own;
// playwright-core from MODULES.
const CHROMIUM_ARGS = [
  // This machine has no network: nothing but the page may be fetched.
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
  '--no-first-run',
  // WebGL without a GPU.
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
];

function playwrightChromium(modulesDir) {
  const require = createRequire(path.join(path.resolve(modulesDir), 'package.json'));
  return require('playwright-core').chromium;
}

export async function launchChromium(modulesDir, chromiumPath, extra = []) {
  const isRoot = process.getuid?.() === 0;
  return playwrightChromium(modulesDir).launch({
    executablePath: chromiumPath,
    headless: true,
    // Chromium's sandbox cannot start as root; everyone else keeps it.
    chromiumSandbox: !isRoot,
    args: [...CHROMIUM_ARGS, ...extra],
  });
}

// The same with a profile kept in DIR, as a person's browser is (an
// installable page is judged there: a throwaway profile is an incognito
// one). Returns the browser context; `options` are the context's.
export async function launchPersistent(modulesDir, chromiumPath, dir, options = {}) {
  const isRoot = process.getuid?.() === 0;
  return playwrightChromium(modulesDir).launchPersistentContext(dir, {
    ...options,
    executablePath: chromiumPath,
    headless: true,
    chromiumSandbox: !isRoot,
    args: CHROMIUM_ARGS,
  });
}

// The page served on 127.0.0.1 and Chromium started: what a test opens
// first. `close()` ends both.
export async function openBrowser(pageDir, modulesDir, chromiumPath, extra = []) {
  const { serve } = await import('../../tools/web/serve.mjs');
  const { server, url } = await serve(pageDir, 0);
  const browser = await launchChromium(modulesDir, chromiumPath, extra);
  return { url, browser, close: async () => { await browser.close(); server.close(); } };
}

// The page's console lines and uncaught errors, as they come.
export function collectConsole(page) {
  const lines = [];
  page.on('console', (m) => lines.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => lines.push(`pageerror: ${e.message}`));
  return lines;
}

// Runs MAIN, counts an exception as a failed check, prints the totals and
// sets the exit status.
export function runChecks(main) {
  main().catch((e) => {
    check(false, 'the browser session ran to its end', e.message);
  }).finally(() => {
    console.log(`${passed} passed, ${failed} failed`);
    process.exitCode = failed === 0 && passed > 0 ? 0 : 1;
  });
}

// Hides or shows the page as the browser does for a tab behind another (the
// page's own view of it: headless Chromium keeps every tab visible).
export async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// A new tab of CONTEXT on URL, its console kept in LINES under NAME.
export async function openTab(context, url, name, lines) {
  const page = await context.newPage();
  page.on('console', (m) => lines.push(`${name} ${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => lines.push(`${name} pageerror: ${e.message}`));
  await page.goto(url);
  return page;
}
