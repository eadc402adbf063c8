// The browser's frame loop: a display faster than the game (here Chromium
// with no frame-rate limit, as a 120 Hz phone and more) draws a scene only
// in the frames that ran a step, and the canvas takes at most two device
// pixels per CSS pixel unless the address asks for more.
//
//   node tests/web/frame_loop_test.mjs --page DIR --modules DIR [--shots DIR]
import fs from 'node:fs';
import path from 'node:path';

import {
  check, findChromium, openBrowser, runChecks, sleep, status, testOptions, waitFor,
} from './lib.mjs';

const { pageDir, modulesDir, shotsDir } = testOptions('frame_loop_test.mjs');

async function main() {
  fs.mkdirSync(shotsDir, { recursive: true });
  const chromiumPath = findChromium();
  if (!check(chromiumPath !== null, 'chromium is on PATH')) return;
  const { url, browser, close } = await openBrowser(pageDir, modulesDir, chromiumPath,
    ['--disable-frame-rate-limit', '--disable-gpu-vsync']);
  try {
    // A phone of three device pixels per CSS pixel.
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 });
    const page = await context.newPage();
    await page.goto(url);
    await waitFor(page, 'the first frame', (x) => x.firstFrameMs !== null, 30000);
    await sleep(1000);
    const canvas = () => page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height };
    });
    let c = await canvas();
    check(c.w === 844 * 2 && c.h === 390 * 2, 'the canvas takes two device pixels per CSS pixel', `${c.w}x${c.h}`);

    const a = await status(page);
    await sleep(3000);
    const b = await status(page);
    const frames = b.frames - a.frames, steps = b.step - a.step, draws = b.draws - a.draws;
    const stepping = b.steppingFrames - a.steppingFrames;
    const detail = `${frames} frames, ${stepping} of them stepping (${steps} steps), ${draws} scenes drawn`;
    // One scene for each frame that ran a step (the first scene of a size
    // aside). On a busy machine a frame may run two steps to catch up and
    // still draws once, so frames that step are counted, not steps.
    check(stepping > 0 && Math.abs(draws - stepping) <= 2, 'a scene is drawn in each frame that steps, and only then', detail);
    if (frames < stepping * 1.2) console.log(`note: the display ran no faster than the game here (${detail})`);
    else check(frames - draws >= frames * 0.15, 'frames that run no step draw nothing', detail);

    await page.goto(`${url}?pixels=3`);
    await waitFor(page, 'the first frame at three device pixels', (x) => x.firstFrameMs !== null, 30000);
    await sleep(500);
    c = await canvas();
    check(c.w === 844 * 3 && c.h === 390 * 3, '?pixels=3 gives the canvas all three', `${c.w}x${c.h}`);
    await page.screenshot({ path: path.join(shotsDir, 'pixels-3.png') });
    await context.close();
  } finally {
    await close();
  }
}

runChecks(main);
