// The browser build as a phone meets it: an 844 x 390 screen at three
// device pixels per pixel with real touch, turned upright and back on the
// logo and in a run, its sound suspended by another app, full screen left
// by the back gesture, a home bar at the bottom.
//
//   node tests/web/phone_test.mjs --page DIR --modules DIR [--shots DIR]
//
// Options as browser_test.mjs. Prints one line per check and
// "N passed, N failed".
import fs from 'node:fs';
import path from 'node:path';
import {
  check, collectConsole, findChromium, openBrowser, runChecks, screenBox, sleep, status, tap, tapPlay, testOptions, toPage,
  waitFor,
} from './lib.mjs';

const { pageDir, modulesDir, shotsDir } = testOptions('phone_test.mjs');

const LANDSCAPE = { width: 844, height: 390 };
const PORTRAIT = { width: 390, height: 844 };

const coverShown = (page) =>
  page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display !== 'none');

// Turns the phone upright for `ms` and back; the status just before, while
// upright (at its start and its end) and after.
async function turnUpright(page, ms) {
  const before = await status(page);
  await page.setViewportSize(PORTRAIT);
  await sleep(300);
  const start = await status(page);
  const shown = await coverShown(page);
  await sleep(ms);
  const end = await status(page);
  await page.setViewportSize(LANDSCAPE);
  await sleep(500);
  const after = await status(page);
  return { before, start, end, after, shown };
}

async function main() {
  fs.mkdirSync(shotsDir, { recursive: true });
  const chromiumPath = findChromium();
  if (!check(chromiumPath !== null, 'chromium is on PATH')) return;

  const { url, browser, close } = await openBrowser(pageDir, modulesDir, chromiumPath);
  let consoleLines = [];
  try {
    const context = await browser.newContext({
      viewport: LANDSCAPE, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    });
    const page = await context.newPage();
    consoleLines = collectConsole(page);
    const cdp = await context.newCDPSession(page);
    // The wake lock needs the page's permission, which a phone's browser
    // gives a visible page; headless Chromium is told to.
    await cdp.send('Browser.grantPermissions', { permissions: ['wakeLockScreen'] }).catch(() => {});

    await page.goto(url);
    await waitFor(page, 'the first frame', (x) => x.firstFrameMs !== null, 30000);

    // On the logo: its 5 s run only while the game is in view.
    const logo = await turnUpright(page, 6000);
    check(logo.shown, 'upright, the rotate hint covers the game');
    check(logo.start.background && logo.end.step === logo.start.step, 'upright, the game stops stepping',
      `steps ${logo.start.step} -> ${logo.end.step}`);
    check(logo.after.screen === 'Logo', 'the logo\'s time stood still while upright (6 s)', logo.after.screen);
    const resumed = await waitFor(page, 'steps after turning back', (x) => x.step > logo.after.step, 3000);
    check(!resumed.background, 'turned back, the game steps again');

    // Into the menu: the first launch's tutorial is marked seen as it opens.
    await tap(cdp, toPage(await screenBox(page), 480, 320));
    await waitFor(page, 'the tutorial', (x) => x.screen === 'Tutorial', 15000);
    await waitFor(page, 'the tutorial marked seen on disk', (x) => x.saves.loaded && !x.saves.pending, 10000);
    await page.reload();
    await waitFor(page, 'the main menu', (x) => x.screen === 'Main_Room', 30000);
    await tapPlay(page, cdp);
    let box = await screenBox(page);
    const entered = await waitFor(page, 'the run', (x) => x.screen === 'Level_1', 20000);
    // The countdown, then the pause button popping in: 7 s of the game's time.
    let s = await waitFor(page, 'the end of the countdown', (x) => x.step > entered.step + 420, 30000);
    check(s.screen === 'Level_1' && s.paused === 0 && !s.background, 'a run is under way', `hp ${s.hp}`);

    const lock = () => page.evaluate(() => Module.mavrokWakeLock);
    const lockInRun = await lock();
    if (lockInRun.supported) check(lockInRun.held, 'the screen is kept awake during the run');
    else console.log('(this Chromium has no screen wake lock: not checked)');

    // Upright mid-run: a pause, as the pause button makes it.
    const run = await turnUpright(page, 2500);
    check(run.start.background && run.end.step === run.start.step, 'upright mid-run, the game stops stepping',
      `steps ${run.start.step} -> ${run.end.step}`);
    check(run.start.paused === 1, 'upright mid-run, the run pauses as the pause button would', `paused ${run.start.paused}`);
    check(run.end.hp === run.start.hp, 'nothing harms the player while upright', `hp ${run.start.hp} -> ${run.end.hp}`);
    check(run.after.paused === 1 && run.after.screen === 'Level_1', 'turned back, the run waits paused for the player');
    await waitFor(page, 'steps after turning back', (x) => x.step > run.after.step, 3000);
    if (lockInRun.supported) check(!(await lock()).held, 'the wake lock is let go while the run is paused');
    box = await screenBox(page);
    await page.screenshot({ path: path.join(shotsDir, 'phone-paused.png') });

    // The back key resumes the pause.
    await sleep(1000);  // the continue button pops in
    await page.keyboard.press('Escape');
    s = await waitFor(page, 'the run resumed by Escape', (x) => x.paused === 0, 3000).catch(() => status(page));
    check(s.paused === 0, 'Escape resumes the paused run', `paused ${s.paused}`);
    if (lockInRun.supported) {
      await sleep(300);
      check((await lock()).held, 'the wake lock is taken again as play goes on');
    }

    // Another app's sound suspends ours: the next tap brings it back.
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    await tap(cdp, toPage(box, 60, 400));
    await sleep(300);
    s = await status(page);
    check(s.audio === 'running', 'sound comes back with a later tap after an interruption', s.audio);

    // Full screen left by the back gesture: asked for again on a later tap.
    const fullBefore = await page.evaluate(() => document.fullscreenElement !== null);
    await page.evaluate(() => (document.fullscreenElement ? document.exitFullscreen() : null));
    await sleep(300);
    await tap(cdp, toPage(await screenBox(page), 60, 400));
    await sleep(500);
    const fullAfter = await page.evaluate(() => document.fullscreenElement !== null);
    check(fullAfter, 'a tap after leaving full screen goes full screen again', `before ${fullBefore}`);

    // A home bar: the game keeps clear of it.
    const insets = await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { bottom: 21, left: 44, right: 44 } })
      .then(() => true, () => false);
    if (insets) {
      await sleep(500);
      const c = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return { left: r.left, right: innerWidth - r.right, bottom: innerHeight - r.bottom };
      });
      check(c.bottom >= 21 && c.left >= 44 && c.right >= 44, 'the game stays clear of the home bar and the notch',
        JSON.stringify(c));
      await page.screenshot({ path: path.join(shotsDir, 'phone-safe-area.png') });
    } else {
      console.log('(this Chromium cannot emulate safe-area insets: not checked)');
    }
  } finally {
    const errors = consoleLines.filter((l) => l.startsWith('pageerror') || l.startsWith('error'));
    check(errors.length === 0, 'no page errors', errors.slice(0, 3).join(' | '));
    fs.writeFileSync(path.join(shotsDir, 'console.txt'), consoleLines.join('\n') + '\n');
    await close();
  }
}

runChecks(main);
