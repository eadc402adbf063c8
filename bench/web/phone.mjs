// The browser game on a mid-range phone on a slow mobile link: Chromium as a
// phone (844 x 390, three device pixels per pixel, touch), 150 ms latency,
// 1.6 Mbit/s down and 750 kbit/s up, the processor 4 x slower.
//   node bench/web/phone.mjs --page DIR --modules DIR [--lighthouse] [--visits a,b,c,d] [--requests]
// --page: a built page folder (build-web/game/page); --modules: a folder
// with node_modules/playwright-core (the browser test's driver folder,
// build-test/web/driver, or any npm install of it). --lighthouse also runs
// Lighthouse 12.2.3 (npx, from npm) on the page, mobile; --requests names
// what was asked for before each first frame. Visits:
//   a  a new player: nothing cached, no profile. First frame, bytes until
//      then, the screen after the logo (the tutorial) up.
//   b  a player past the tutorial, nothing cached: first frame, the main menu
//      up, Play tapped, the run started; any screen held for its files, and
//      anything fetched while the run plays.
//   c  the same player again (the service worker's copy): first frame, bytes
//      over the network.
//   d  the same player offline: first frame, the menu, a run.
// Prints one line per figure; the times are from the page's start.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../tools/web/serve.mjs';
import { findChromium, launchChromium, option, screenBox, sleep, status, tap, toPage } from '../../tests/web/lib.mjs';

const pageDir = option('--page');
const modulesDir = option('--modules');
const visits = option('--visits', 'a,b,c,d').split(',');
if (!pageDir || !modulesDir) {
  console.error('usage: node bench/web/phone.mjs --page DIR --modules DIR [--lighthouse] [--visits a,b,c,d]');
  process.exit(2);
}
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const NET = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };

const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
const sec = (ms) => (ms === null || ms === undefined ? 'never' : `${(ms / 1000).toFixed(2)} s`);

// A page with the phone's network and processor, counting what crosses the
// network (bytes as they arrive on the wire; the service worker's answers
// are not network).
async function phonePage(context, { offline = false } = {}) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { ...NET, offline });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const net = { bytes: 0, requests: [], fromWorker: new Set() };
  cdp.on('Network.responseReceived', (e) => {
    if (e.response.fromServiceWorker || e.response.fromDiskCache) net.fromWorker.add(e.requestId);
  });
  cdp.on('Network.requestWillBeSent', (e) => net.requests.push({ id: e.requestId, url: e.request.url, at: Date.now() }));
  cdp.on('Network.dataReceived', (e) => {
    if (!net.fromWorker.has(e.requestId)) net.bytes += e.encodedDataLength;
  });
  return { page, cdp, net };
}

// Polls the status hook until pred holds; returns [status, ms since the
// page's start] or [last status, null].
async function until(page, pred, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let s = null;
  while (Date.now() < end) {
    try {
      s = await status(page);
      if (pred(s)) return [s, await page.evaluate(() => performance.now())];
    } catch {}
    await sleep(100);
  }
  return [s, null];
}

async function firstFrame(page, net, label) {
  const [s] = await until(page, (x) => x.firstFrameMs !== null, 180000);
  const bytes = net.bytes;
  net.atFirstFrame = bytes;
  console.log(`${label}: first frame ${sec(s && s.firstFrameMs)}, ${kb(bytes)} over the network until then`);
  if (process.argv.includes('--requests')) {
    console.log(`${label}: asked for until then: ${net.requests.map((r) => r.url.replace(/^.*\//, '') || '/').join(' ')}`);
  }
  return s;
}

// Watches held screens (waiting for their files) while polling.
function holds() {
  const seen = {};
  return {
    note(s) {
      if (s && s.held) seen[s.held] = (seen[s.held] || 0) + 1;
    },
    text() {
      const k = Object.keys(seen);
      return k.length ? k.map((n) => `${n} held ~${(seen[n] / 10).toFixed(1)} s`).join(', ') : 'no screen waited';
    },
  };
}

async function menuAndRun(page, cdp, net, label) {
  const h = holds();
  const [, menuAt] = await until(page, (x) => (h.note(x), x.screen === 'Main_Room' && !x.held), 180000);
  console.log(`${label}: main menu taking taps ${sec(menuAt)}`);
  await sleep(1500);  // its buttons pop in
  const box = await screenBox(page);
  // The longest stretch the page could not draw, from Play to the run.
  await page.evaluate(() => {
    window.mavrokLongest = 0;
    new PerformanceObserver((l) => l.getEntries().forEach((e) => {
      window.mavrokLongest = Math.max(window.mavrokLongest, e.duration);
    })).observe({ type: 'longtask' });
  });
  const t0 = Date.now();
  let s = null;
  for (let i = 0; i < 20 && (s = await status(page), h.note(s), s.screen === 'Main_Room' && !s.held); i++) {
    await tap(cdp, toPage(box, 480, 300));
    await sleep(700);
  }
  const [, loadingAt] = await until(page, (x) => (h.note(x), x.screen !== 'Main_Room'), 180000);
  const loadingAfter = (Date.now() - t0) / 1000;
  const [, runAt] = await until(page, (x) => (h.note(x), x.screen === 'Level_1'), 180000);
  // What the link carried from the first frame to the run: against what the
  // run needed after the first frame, this tells a late run's cause.
  const sinceFirst = net.bytes - (net.atFirstFrame || 0);
  const longest = await page.evaluate(() => window.mavrokLongest);
  console.log(`${label}: Play tapped, the loading screen after ${loadingAt === null ? 'never' : loadingAfter.toFixed(1) + ' s'}, ` +
    `the run after ${runAt === null ? 'never' : ((Date.now() - t0) / 1000).toFixed(1) + ' s'}; ${h.text()}; ` +
    `longest task on the way ${Math.round(longest)} ms; ${kb(sinceFirst)} over the network from the first frame to the run`);
  const before = net.requests.length;
  const [z] = await until(page, (x) => x.zombies && x.zombies.length > 0, 60000);
  await sleep(10000);
  const during = net.requests.slice(before).map((r) => r.url.replace(/^.*\//, ''));
  console.log(`${label}: in the run: ${z && z.zombies.length ? 'zombies on the street' : 'no zombie'}, ` +
    `${during.length} requests during 10 s of it${during.length ? ': ' + during.join(' ') : ''}`);
}

async function main() {
  const chromiumPath = findChromium();
  if (!chromiumPath) throw new Error('no chromium on PATH');
  const { server, url } = await serve(pageDir, 0);

  const browser = await launchChromium(modulesDir, chromiumPath);
  try {
    if (visits.includes('a')) {
      const context = await browser.newContext(PHONE);
      const { page, net } = await phonePage(context);
      await page.goto(url);
      await firstFrame(page, net, 'a, new player');
      const [, after] = await until(page, (x) => x.screen && x.screen !== 'Logo' && !x.held, 180000);
      const s = await status(page);
      console.log(`a, new player: ${s.screen} (after the logo) taking taps ${sec(after)}`);
      await context.close();
    }
    // One context for b to d: the same player, the same browser profile.
    const context = await browser.newContext(PHONE);
    {
      // Past the tutorial, at full speed, then every cache emptied but the
      // profile (IndexedDB) kept.
      const page = await context.newPage();
      await page.goto(url);
      await until(page, (x) => x.screen === 'Tutorial' && x.saves && x.saves.loaded && !x.saves.pending, 120000);
      await sleep(1000);
      await until(page, (x) => x.saves && !x.saves.pending, 10000);
      const cdp = await context.newCDPSession(page);
      const origin = new URL(url).origin;
      await page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        if (r) await r.unregister();
        for (const k of await caches.keys()) await caches.delete(k);
      });
      await cdp.send('Network.clearBrowserCache');
      await cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'cache_storage,service_workers' });
      await page.close();
    }
    if (visits.includes('b')) {
      const { page, cdp, net } = await phonePage(context);
      await page.goto(url);
      await firstFrame(page, net, 'b, first visit past the tutorial');
      await menuAndRun(page, cdp, net, 'b, first visit past the tutorial');
      // The player leaves the run (nothing more is fetched while it plays);
      // the service worker's copy is made once every package is here.
      await page.reload();
      await until(page, (x) => x.firstFrameMs !== null, 180000);
      if (await page.evaluate(() => !!Module.mavrokDelivery)) {
        await page.waitForFunction(() => Module.mavrokDelivery.serviceWorker === 'ready', null, { timeout: 300000, polling: 500 });
      }
      console.log(`b: ${kb(net.bytes)} over the network in all`);
      await page.close();
    }
    if (visits.includes('c')) {
      const { page, net } = await phonePage(context);
      await page.goto(url);
      await firstFrame(page, net, 'c, second visit');
      await sleep(5000);
      console.log(`c, second visit: ${kb(net.bytes)} over the network in its first 5 s after the first frame`);
      await page.close();
    }
    if (visits.includes('d')) {
      const { page, cdp, net } = await phonePage(context, { offline: true });
      await page.goto(url);
      await firstFrame(page, net, 'd, offline');
      await menuAndRun(page, cdp, net, 'd, offline');
      await page.close();
    }
    await context.close();
  } finally {
    await browser.close();
  }
  try {
    if (process.argv.includes('--lighthouse')) await lighthouse(url, chromiumPath);
  } finally {
    server.close();
  }
}

// Lighthouse's own mobile run (its simulated slow 4G and 4 x processor), as
// a child process while this one's server answers it. It waits at most 20 s
// for the page to settle: the game draws every frame and streams its
// packages, so it never goes quiet by itself.
async function lighthouse(url, chromiumPath) {
  const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
  const report = path.join(os.tmpdir(), `mavrok-lighthouse-${process.pid}.json`);
  const flags = '--headless=new --disable-gpu --no-first-run --disable-background-networking --disable-component-update ' +
    `--disable-sync --disable-quic${process.getuid?.() === 0 ? ' --no-sandbox' : ''}`;
  const out = await new Promise((resolve) => {
    const child = spawn('npx', ['--yes', 'lighthouse@12.2.3', url, '--only-categories=performance',
      '--form-factor=mobile', '--output=json', `--output-path=${report}`, '--max-wait-for-load=20000', '--quiet',
      `--chrome-flags=${flags}`],
    { cwd: root, env: { ...process.env, CHROME_PATH: chromiumPath }, stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr += d; });
    const timer = setTimeout(() => child.kill(), 300000);
    child.on('close', (status) => {
      clearTimeout(timer);
      resolve({ status, stderr });
    });
  });
  if (out.status !== 0 || !fs.existsSync(report)) {
    console.log(`lighthouse failed: ${out.stderr.slice(-500)}`);
    return;
  }
  const r = JSON.parse(fs.readFileSync(report, 'utf8'));
  fs.rmSync(report);
  const a = r.audits;
  console.log(`lighthouse mobile performance ${Math.round(r.categories.performance.score * 100)}: ` +
    `FCP ${a['first-contentful-paint'].displayValue}, LCP ${a['largest-contentful-paint'].displayValue}, ` +
    `TBT ${a['total-blocking-time'].displayValue}, CLS ${a['cumulative-layout-shift'].displayValue}, ` +
    `speed index ${a['speed-index'].displayValue}, ${a['total-byte-weight'].displayValue}`);
}

main().catch((e) => {
  console.error(`phone.mjs: ${e.stack || e.message}`);
  process.exitCode = 1;
});
