// The browser build in a real browser: Debian's Chromium, headless, driven
// by playwright-core, loads the page from 127.0.0.1, taps with real touch
// events through the logo (into the first launch's tutorial; a reload then
// skips it) and the main menu into a run, fires at a zombie,
// hides and shows the tab, then reloads and checks that the profile stayed.
//
//   node tests/web/browser_test.mjs --page DIR --modules DIR [--shots DIR]
//
// --page: the built page folder; --modules: the folder holding
// node_modules/playwright-core; --shots: where the screenshots go (looked at
// by people; the test reads them too). Chromium is the `chromium` on PATH,
// or MAVROK_CHROMIUM. Prints one line per check and "N passed, N failed".
import fs from 'node:fs';
import path from 'node:path';

import {
  check, decodePng, difference, findChromium, openBrowser, runChecks, screenBox, setHidden, sleep, stats, status,
  tap, testOptions, toPage, touch, waitFor,
} from './lib.mjs';

const { pageDir, modulesDir, shotsDir } = testOptions('browser_test.mjs');

async function shot(page, name, box) {
  const file = path.join(shotsDir, `${name}.png`);
  const buf = await page.screenshot({ path: file });
  const img = decodePng(buf);
  const r = { x: Math.round(box.x), y: Math.round(box.y), w: Math.floor(box.w), h: Math.floor(box.h) };
  return { file, img, r, s: stats(img, r) };
}

async function main() {
  fs.mkdirSync(shotsDir, { recursive: true });
  const chromiumPath = findChromium();
  if (!check(chromiumPath !== null, 'chromium is on PATH')) return;

  const { url, browser, close } = await openBrowser(pageDir, modulesDir, chromiumPath);
  const consoleLines = [];
  try {
    // A phone held sideways, wider than the game: bars left and right.
    const context = await browser.newContext({ viewport: { width: 1200, height: 640 }, hasTouch: true });
    const page = await context.newPage();
    page.on('console', (m) => consoleLines.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => consoleLines.push(`pageerror: ${e.message}`));
    const cdp = await context.newCDPSession(page);

    // First load: a fresh profile.
    await page.goto(url);
    let s = await waitFor(page, 'the first frame', (x) => x.firstFrameMs !== null, 30000);
    console.log(`first frame after ${Math.round(s.firstFrameMs)} ms (page start to the first frame drawn)`);
    check(s.started && s.screen === 'Logo', 'the game starts on the logo', s.screen);
    check(s.played === 0 && s.saveFiles.includes('init.ini'), 'a fresh profile is made', `played=${s.played}`);
    const box = await screenBox(page);
    check(box.w > 0 && Math.abs(box.w / box.h - 1.5) < 0.01 && box.x > 1, 'the screen is letterboxed at 3:2',
      `${Math.round(box.w)}x${Math.round(box.h)} at ${Math.round(box.x)},${Math.round(box.y)}`);
    check(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none'),
      'the loading bar is gone once the game draws');
    check(await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display === 'none'),
      'no rotate hint in landscape');
    await sleep(1500);  // the logo fades in
    const logo = await shot(page, '1-logo', box);
    check(logo.s.lit > 0.02 && logo.s.spread > 10, 'the logo is on screen', `lit ${logo.s.lit.toFixed(3)}`);
    // Headless Chromium lets sound start unasked, whatever its autoplay
    // setting; a phone's browser holds it until a gesture. Hold it here too.
    const audioBefore = await page.evaluate(async () => {
      await Module.SDL2.audioContext.suspend();
      return Module.SDL2.audioContext.state;
    });

    // Through the logo with a tap: sound and full screen may start now.
    await tap(cdp, toPage(box, 480, 320));
    await sleep(300);
    s = await status(page);
    check(audioBefore === 'suspended' && s.audio === 'running', 'the sound starts with the first touch',
      `before: ${audioBefore}, after: ${s.audio}`);
    check(await page.evaluate(() => document.fullscreenElement !== null), 'the first tap goes full screen');
    // A fresh profile's first launch opens the tutorial, once: it is marked
    // seen as it opens, so the next launch goes to the main menu.
    s = await waitFor(page, 'the tutorial', (x) => x.screen === 'Tutorial', 15000);
    await sleep(1500);  // its cards slide in
    const tutorial = await shot(page, '2-tutorial', await screenBox(page));
    check(tutorial.s.lit > 0.2, 'the first launch opens the tutorial', `lit ${tutorial.s.lit.toFixed(3)}`);
    await waitFor(page, 'the tutorial marked seen on disk', (x) => x.saves.loaded && !x.saves.pending, 10000);
    await page.reload();
    await waitFor(page, 'the first frame of the second launch', (x) => x.firstFrameMs !== null, 30000);
    s = await waitFor(page, 'the main menu', (x) => x.screen === 'Main_Room', 15000);
    await sleep(1500);  // buttons pop in
    const menuBox = await screenBox(page);  // full screen may have resized the page
    const menu = await shot(page, '2-menu', menuBox);
    check(menu.s.lit > 0.2, 'the main menu is on screen', `lit ${menu.s.lit.toFixed(3)}`);

    // Play.
    for (let i = 0; i < 10 && (await status(page)).screen === 'Main_Room'; i++) {
      await tap(cdp, toPage(menuBox, 480, 300));
      await sleep(500);
    }
    s = await waitFor(page, 'the run', (x) => x.screen === 'Level_1', 20000);
    check(true, 'the play button leads through loading into a run');

    // A zombie well inside the field, then fire at its head, following it.
    s = await waitFor(page, 'a zombie on the field',
      (x) => x.zombies && x.zombies.some((z) => z.x > 300 && z.x < 900 && z.y > 150), 30000);
    const target = s.zombies.find((z) => z.x > 300 && z.x < 900 && z.y > 150);
    const lifeBefore = target.life;
    const killedBefore = s.killed;
    const ammoBefore = s.ammo;
    let sawBullets = false;
    let hit = false;
    let p = toPage(menuBox, target.x, target.y);
    await touch(cdp, 'touchStart', p);
    await sleep(30);
    await shot(page, '3-firing', menuBox);
    for (let i = 0; i < 30 && !hit; i++) {
      await sleep(50);
      s = await status(page);
      sawBullets = sawBullets || s.bullets > 0 || s.ammo < ammoBefore;
      const z = s.zombies.find((q) => q.id === target.id);
      if (!z || (z.life !== null && z.life < lifeBefore) || s.killed > killedBefore) hit = true;
      if (z) {
        p = toPage(menuBox, z.x, z.y);
        // The first gun fires once per touch: lift and touch again now and then.
        if (i % 8 === 7) {
          await touch(cdp, 'touchEnd', p);
          await touch(cdp, 'touchStart', p);
        } else {
          await touch(cdp, 'touchMove', p);
        }
      }
    }
    await touch(cdp, 'touchEnd', p);
    check(sawBullets, 'a touch on the field fires', `ammo ${ammoBefore} -> ${s.ammo}`);
    check(hit, 'the zombie under the finger is hit', `life ${lifeBefore} -> ${
      (s.zombies.find((q) => q.id === target.id) || { life: 'gone' }).life}`);

    // The run goes on: frames advance, the street moves.
    const runA = await shot(page, '4-run', menuBox);
    const stepA = (await status(page)).step;
    const timeA = Date.now();
    await sleep(1000);
    const runB = await shot(page, '5-run-later', menuBox);
    s = await status(page);
    check(s.screen === 'Level_1' && s.hp > 0 && !s.background, 'the run is under way', `hp ${s.hp}`);
    // Loosely: a busy machine (the other tests run alongside) drops frames.
    const rate = (s.step - stepA) / ((Date.now() - timeA) / 1000);
    check(rate > 20, 'the game steps with the clock', `${rate.toFixed(0)} steps a second`);
    check(runA.s.lit > 0.3 && runA.s.spread > 15, 'the street is drawn', `lit ${runA.s.lit.toFixed(3)}`);
    check(difference(runA.img, runB.img, runA.r) > 1, 'the picture moves', `mean difference ${
      difference(runA.img, runB.img, runA.r).toFixed(2)}`);
    check(difference(menu.img, runA.img, runA.r) > 10, 'the run looks unlike the menu');
    // The bars beside the screen show the street going on, darkened.
    const barA = stats(runA.img, { x: 0, y: 0, w: Math.floor(menuBox.x), h: runA.img.height });
    check(menuBox.x > 1 && barA.lit > 0.3 && barA.spread > 5 && barA.mean < runA.s.mean,
      'the bars show the street going on', `lit ${barA.lit.toFixed(3)}, mean ${barA.mean.toFixed(1)} against ${
        runA.s.mean.toFixed(1)}`);
    const musicInRun = s.music;

    // A hidden tab is the app in the background: the run pauses with its sound.
    await setHidden(page, true);
    await sleep(300);
    const hiddenA = await status(page);
    await sleep(500);
    const hiddenB = await status(page);
    check(hiddenA.background && hiddenB.step === hiddenA.step, 'a hidden tab stops the game',
      `background ${hiddenA.background}, steps ${hiddenB.step - hiddenA.step}`);
    check(!hiddenA.music, 'a hidden tab pauses the music', `music in the run: ${musicInRun}`);
    await setHidden(page, false);
    await sleep(300);
    s = await status(page);
    check(!s.background && s.paused === 1 && s.screen === 'Level_1', 'back in view the run waits paused',
      `background ${s.background}, paused ${s.paused}`);
    await shot(page, '6-paused', menuBox);

    // Reload: the profile must still be there.
    s = await waitFor(page, 'the saves on disk', (x) => x.saves.loaded && !x.saves.pending && x.saves.synced > 0, 10000);
    check(s.saves.failed === 0, 'every save reached IndexedDB', `${s.saves.synced} copies`);
    const played = s.played;
    await page.reload();
    s = await waitFor(page, 'the first frame after the reload', (x) => x.firstFrameMs !== null, 30000);
    console.log(`first frame after the reload: ${Math.round(s.firstFrameMs)} ms`);
    check(s.played === played + 1, 'the profile is kept across a reload', `played ${played} -> ${s.played}`);
    const files = s.saveFiles || [];
    check(['init.ini', 'Guns.ini'].every((f) => files.includes(f)) &&
      !files.some((f) => f.endsWith('.tmp')), 'the save folder holds the profile files, whole',
      files.join(' '));
    await sleep(1500);
    await shot(page, '7-after-reload', await screenBox(page));

    // Portrait: the hint.
    await page.setViewportSize({ width: 400, height: 800 });
    await sleep(300);
    check(await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display !== 'none'),
      'a portrait window shows the rotate hint');
    await page.screenshot({ path: path.join(shotsDir, '8-portrait.png') });
  } finally {
    await close();
    const errors = consoleLines.filter((l) => /^(error|pageerror)/.test(l));
    if (errors.length) console.log('browser errors:\n  ' + errors.join('\n  '));
    fs.writeFileSync(path.join(shotsDir, 'console.txt'), consoleLines.join('\n') + '\n');
  }
}

runChecks(main);
