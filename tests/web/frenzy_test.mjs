// The heavy weapons' frenzy music in the browser: a run starts it at a
// pickup, which shows only once a heavy weapon is unlocked, and nothing is
// fetched while a run plays. So a profile with one unlocked gets the frenzy's
// package right after the run's music and its run waits for it; a profile
// without never waits for it.
//
//   node tests/web/frenzy_test.mjs --page DIR --modules DIR [--shots DIR]
import { check, findChromium, openBrowser, runChecks, sleep, status, tapPlay, testOptions, waitFor } from './lib.mjs';

const { pageDir, modulesDir } = testOptions('frenzy_test.mjs');
const FRENZY = /mavrok-music-frenzy\.[0-9a-f]{12}\.data$/;

// Play from the menu; returns once the loading screen has handed over or
// the run's screen is held for its files.
async function playFromMenu(page, cdp) {
  await tapPlay(page, cdp);
  return waitFor(page, 'the run or its wait', (x) => x.screen === 'Level_1' || x.held === 'Level_1', 60000);
}

// Unlocks the M60 in the stored profile, with no game running on the page.
async function unlockM60(context, url) {
  const page = await context.newPage();
  await page.goto(new URL('manifest.webmanifest', url).href);
  await page.evaluate(() => new Promise((resolve, reject) => {
    const req = indexedDB.open('/libsdl/Mavrok/Mavrok');
    req.onerror = () => reject(req.error);
    req.onsuccess = () => {
      const db = req.result;
      const tx = db.transaction('FILE_DATA', 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      const key = '/libsdl/Mavrok/Mavrok/init.ini';
      store.get(key).onsuccess = (e) => {
        const rec = e.target.result;
        const text = new TextDecoder().decode(rec.contents).replace(/^got_m60=.*\n/m, '').replace('[Main]\n', '[Main]\ngot_m60=1\n');
        rec.contents = new TextEncoder().encode(text);
        store.put(rec, key);
      };
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }));
  await page.close();
}

async function main() {
  const chromiumPath = findChromium();
  if (!check(chromiumPath !== null, 'chromium is on PATH')) return;
  const { url, browser, close } = await openBrowser(pageDir, modulesDir, chromiumPath);
  try {
    // No service worker, so every package goes through the route (which
    // also keeps the HTTP cache out); the frenzy's package held throughout
    // until released.
    const context = await browser.newContext({ viewport: { width: 960, height: 640 }, hasTouch: true, serviceWorkers: 'block' });
    let release;
    const released = new Promise((r) => { release = r; });
    await context.route(FRENZY, async (route) => {
      await released;
      await route.continue();
    });

    // A first launch (the tutorial marked seen), then the menu: no heavy
    // weapon, so the run starts without the frenzy's package.
    let page = await context.newPage();
    await page.goto(url);
    await waitFor(page, 'the tutorial', (x) => x.screen === 'Tutorial' && x.saves && x.saves.loaded, 60000);
    await waitFor(page, 'its saves', (x) => !x.saves.pending, 15000);
    await page.reload();
    await waitFor(page, 'the menu', (x) => x.screen === 'Main_Room', 60000);
    let asked = await page.evaluate(() => Module.mavrokDelivery.asked);
    check(asked.indexOf('music-frenzy') > asked.indexOf('results') || asked.indexOf('music-frenzy') < 0,
      'without a heavy weapon the frenzy\'s music comes after what follows a run', asked.join(' '));
    let cdp = await context.newCDPSession(page);
    let s = await playFromMenu(page, cdp);
    check(s.screen === 'Level_1', 'without a heavy weapon the run starts while the frenzy\'s music is still held back',
      JSON.stringify({ screen: s.screen, held: s.held }));
    await page.close();

    // The M60 unlocked: its frenzy's music follows the run's own, and the
    // run waits for it.
    await unlockM60(context, url);
    page = await context.newPage();
    await page.goto(url);
    await waitFor(page, 'the menu', (x) => x.screen === 'Main_Room', 60000);
    const plan = await page.evaluate(() => window.mavrokDelivery.packages.map((p) => p.name));
    await page.waitForFunction(() => Module.mavrokDelivery.asked.indexOf('music-frenzy') >= 0, null, { timeout: 60000 });
    asked = await page.evaluate(() => Module.mavrokDelivery.asked);
    check(asked.indexOf('music-frenzy') === asked.indexOf('music-run') + 1 && plan.includes('music-frenzy'),
      'with the M60 unlocked the frenzy\'s music is asked for right after the run\'s', asked.join(' '));
    cdp = await context.newCDPSession(page);
    s = await playFromMenu(page, cdp);
    await sleep(1000);
    const still = await status(page);
    check(s.held === 'Level_1' && still.held === 'Level_1' && still.screen === 'Loading',
      'with the M60 unlocked the run waits for the frenzy\'s music', JSON.stringify({ screen: still.screen, held: still.held }));
    release();
    s = await waitFor(page, 'the run', (x) => x.screen === 'Level_1', 30000);
    check(s.screen === 'Level_1' && !s.held, 'once it is written the run starts', JSON.stringify({ screen: s.screen }));
    await context.close();
  } finally {
    await close();
  }
}

runChecks(main);
