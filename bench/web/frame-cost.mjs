// The page's own cost of a display frame in a run, as a phone sees it:
// Chromium as an 844 x 390 phone at three device pixels per pixel, with
// touch, its processor slowed 4 times (DevTools' CPU throttling). Every
// animation-frame callback of the page is timed (the game draws in one),
// over SECONDS of a run in which a finger keeps firing at the zombies.
//
//   node bench/web/frame-cost.mjs --page DIR --modules DIR [--seconds 15] [--throttle 4]
//                                 [--dpr 3] [--query pixels=3] [--runs 1]
//
// --page: a built page folder (build-web/game/page); --modules: a folder
// holding node_modules/playwright-core (the browser test's driver);
// --query: added to the page's address (pixels=N lets the canvas take up
// to N device pixels per pixel). Prints, per run, the median, 95th
// percentile and worst callback, the callbacks a second (the frames the
// browser managed to show), how many drew, and the canvas.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../tools/web/serve.mjs';
import { findChromium, launchChromium, option, sleep, status, tap, toPage, screenBox, waitFor } from '../../tests/web/lib.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = option('--page', path.join(here, '../../build-web/game/page'));
// The driver: the browser test's copy under build-test (make test), or one of
// its own (npm ci in build-web/driver from tests/web/package*.json).
const modulesDir = option('--modules', [path.join(here, '../../build-web/driver'), path.join(here, '../../build-test/web/driver')]
  .find((d) => fs.existsSync(path.join(d, 'node_modules/playwright-core'))) || path.join(here, '../../build-web/driver'));
const seconds = Number(option('--seconds', '15'));
const throttle = Number(option('--throttle', '4'));
const dpr = Number(option('--dpr', '3'));
const query = option('--query', '');
const runs = Number(option('--runs', '1'));

// Installed before the page's own scripts: each animation-frame callback
// is timed while `on` is set.
function timeFrames() {
  const cost = { on: false, times: [] };
  window.__frameCost = cost;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const a = performance.now();
    try {
      cb(t);
    } finally {
      if (cost.on) cost.times.push(performance.now() - a);
    }
  });
}

function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

async function toRun(page, cdp) {
  await waitFor(page, 'the first frame', (x) => x.firstFrameMs !== null, 60000);
  await sleep(1000);
  // A fresh profile plays the tutorial first; it is marked seen as it
  // opens, so a reload goes to the main menu.
  for (let i = 0; i < 10 && (await status(page)).screen === 'Logo'; i++) {
    await tap(cdp, toPage(await screenBox(page), 480, 320));
    await sleep(500);
  }
  await waitFor(page, 'the tutorial', (x) => x.screen === 'Tutorial', 20000);
  await waitFor(page, 'the tutorial marked seen', (x) => x.saves.loaded && !x.saves.pending, 10000);
  await page.reload();
  await waitFor(page, 'the main menu', (x) => x.screen === 'Main_Room', 30000);
  await sleep(1500);
  for (let i = 0; i < 20 && (await status(page)).screen === 'Main_Room'; i++) {
    await tap(cdp, toPage(await screenBox(page), 480, 300));
    await sleep(500);
  }
  await waitFor(page, 'the run', (x) => x.screen === 'Level_1', 60000);
  await sleep(3000);  // the run's start: countdown, the first zombies
}

async function measure(browser) {
  const context = await browser.newContext({
    viewport: { width: 844, height: 390 }, deviceScaleFactor: dpr, hasTouch: true, isMobile: true,
  });
  await context.addInitScript(timeFrames);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const { server, url } = await serve(pageDir, 0);
  try {
    await page.goto(url + (query ? `?${query}` : ''));
    await toRun(page, cdp);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return `${c.width}x${c.height}`;
    });
    const box = await screenBox(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    const before = await status(page);
    await page.evaluate(() => { window.__frameCost.on = true; });
    // Fire at the zombies now and then, as a player would.
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      const s = await status(page);
      if (s.screen !== 'Level_1') break;
      const z = (s.zombies || []).find((q) => q.x > 200 && q.x < 940);
      if (z) await tap(cdp, toPage(box, z.x, z.y));
      await sleep(400);
    }
    const elapsed = (Date.now() - end + seconds * 1000) / 1000;
    const times = await page.evaluate(() => {
      window.__frameCost.on = false;
      return window.__frameCost.times;
    });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const after = await status(page);
    const sorted = [...times].sort((a, b) => a - b);
    return {
      frames: times.length,
      rate: times.length / elapsed,
      steps: after.step - before.step,
      draws: after.draws !== undefined && before.draws !== undefined ? after.draws - before.draws : null,
      screen: after.screen,
      canvas,
      median: quantile(sorted, 0.5),
      p95: quantile(sorted, 0.95),
      worst: sorted[sorted.length - 1],
    };
  } finally {
    await context.close();
    server.close();
  }
}

async function main() {
  const chromium = findChromium();
  if (!chromium) throw new Error('no chromium on PATH (or MAVROK_CHROMIUM)');
  const browser = await launchChromium(modulesDir, chromium);
  try {
    for (let i = 0; i < runs; i++) {
      const r = await measure(browser);
      const f = (v) => v.toFixed(2);
      console.log(`frame cost at ${throttle}x, ${dpr} device pixels per pixel${query ? ` (${query})` : ''}, canvas ` +
        `${r.canvas}: median ${f(r.median)} ms, 95 % ${f(r.p95)} ms, worst ${f(r.worst)} ms over ${r.frames} ` +
        `frames, ${r.rate.toFixed(1)} a second (${r.steps} steps${r.draws === null ? '' : `, ${r.draws} drawn`}; ended on ${r.screen})`);
    }
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error(e.message);
  process.exitCode = 1;
});
