// The game's start in the browser, with its packages held back on the way:
// the game starts only once the logo's package is written (its code sets up
// meanwhile), and the logo's sound, which follows in a package of its own,
// plays when it is there in time; when it is not, the logo goes on silent,
// waits for nothing, and the sound is decoded once it comes.
//
//   node tests/web/start_test.mjs --page DIR --modules DIR [--shots DIR]
import {
  check, collectConsole, findChromium, openBrowser, runChecks, sleep, status, testOptions, waitFor,
} from './lib.mjs';

const { pageDir, modulesDir } = testOptions('start_test.mjs');

// Holds the answers to the requests matching `re` until `release()`.
async function holdBack(context, re) {
  let release;
  const released = new Promise((r) => { release = r; });
  let asked = 0;
  await context.route(re, async (route) => {
    asked++;
    await released;
    await route.continue();
  });
  return { release, asked: () => asked };
}

async function main() {
  const chromiumPath = findChromium();
  if (!check(chromiumPath !== null, 'chromium is on PATH')) return;
  const { url, browser, close } = await openBrowser(pageDir, modulesDir, chromiumPath);
  try {
    // As it comes (a fast link): the sound is there before the logo plays it.
    {
      const context = await browser.newContext({ viewport: { width: 960, height: 640 } });
      const page = await context.newPage();
      const lines = collectConsole(page);
      await page.goto(url);
      await waitFor(page, 'the logo past its sound', (x) => x.screen === 'Logo' && x.step > 60, 30000);
      const s = await status(page);
      check(s.effectsStarted >= 1 && s.effectsDecodedAtPlay === 0 && !lines.some((l) => /missing/.test(l)),
        'in time, the logo\'s sound is decoded ahead and plays', JSON.stringify({ started: s.effectsStarted, atPlay: s.effectsDecodedAtPlay }));
      await context.close();
    }

    // The logo's package held: the game's code runs, the game does not start.
    {
      const context = await browser.newContext({ viewport: { width: 960, height: 640 } });
      const hold = await holdBack(context, /mavrok-logo\.[0-9a-f]{12}\.data$/);
      const page = await context.newPage();
      const lines = collectConsole(page);
      await page.goto(url);
      await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 30000 });
      await sleep(1500);
      const held = await status(page);
      const bar = await page.evaluate(() => !document.getElementById('loading').classList.contains('done'));
      check(hold.asked() === 1 && held.started === false && held.firstFrameMs === null && bar,
        'with the logo\'s package on its way, the game\'s code has run but the game waits behind the loading bar',
        JSON.stringify({ asked: hold.asked(), started: held.started }));
      hold.release();
      const s = await waitFor(page, 'the first frame', (x) => x.firstFrameMs !== null, 30000);
      check(s.screen === 'Logo' && !lines.some((l) => /missing|error/i.test(l)),
        'once it is written the game starts on the logo, nothing missing', lines.filter((l) => /missing|error/i.test(l)).join(' | '));
      await context.close();
    }

    // The logo's sound held past the moment the logo plays it.
    {
      const context = await browser.newContext({ viewport: { width: 960, height: 640 } });
      const hold = await holdBack(context, /mavrok-logo-sound\.[0-9a-f]{12}\.data$/);
      const page = await context.newPage();
      const lines = collectConsole(page);
      await page.goto(url);
      await waitFor(page, 'the logo past its sound', (x) => x.screen === 'Logo' && x.step > 60, 30000);
      const early = await status(page);
      check(hold.asked() === 1 && !early.held && early.effectsStarted === 0 && early.effectsDecoded === 0 &&
        !lines.some((l) => /missing/.test(l)),
        'without its sound the logo goes on silent, waiting for nothing, nothing reported missing',
        JSON.stringify({ held: early.held, started: early.effectsStarted, decoded: early.effectsDecoded }));
      hold.release();
      const s = await waitFor(page, 'the sound decoded', (x) => x.effectsDecoded >= 1, 10000);
      check(s.screen === 'Logo' && s.effectsStarted === 0 && s.effectsDecodedAtPlay === 0,
        'the sound is decoded ahead once it comes, and not played late',
        JSON.stringify({ screen: s.screen, started: s.effectsStarted, atPlay: s.effectsDecodedAtPlay }));
      const next = await waitFor(page, 'the screen after the logo', (x) => x.screen !== 'Logo', 15000);
      check(next.screen === 'Tutorial' && !next.held, 'and the logo leads on as ever', next.screen);
      await context.close();
    }
  } finally {
    await close();
  }
}

runChecks(main);
