// Saves in a real browser (Debian's Chromium, headless, as browser_test.mjs
// drives it): two tabs of one profile, a full quota, and the database
// closed or cleared under the game. What is stored is read back from
// IndexedDB itself, as the next visit would read it.
//
//   node tests/web/saves_test.mjs --page DIR --modules DIR [--shots DIR]
import path from 'node:path';

import { check, openTab, setHidden, sleep, status, testOptions, waitFor } from './lib.mjs';
import {
  VIEWPORT, consoleLines, instrumentedContext, playedProfile, playing, runScenarios, stored, waitStored,
} from './saves_lib.mjs';

const { shotsDir } = testOptions('saves_test.mjs');

const shown = (page, id) => page.evaluate((i) => {
  const e = document.getElementById(i);
  return !!e && getComputedStyle(e).display !== 'none';
}, id);

// One tab writes. A second one opened while the first is in view waits and
// says so; it starts once the first closes, or when the player asks for it
// there, from what the first saved. Over a first tab out of view or frozen
// in the background (a phone's) it takes over by itself, and the first,
// once awake, writes nothing.
async function twoTabs(browser, url) {
  const context = await instrumentedContext(browser);
  const a = await openTab(context, url, 'A', consoleLines);
  await waitFor(a, 'A playing', playing, 30000);
  const b = await openTab(context, url, 'B', consoleLines);
  await sleep(2000);
  let sb = await status(b);
  check(!sb.started && sb.saves.writer === 'waiting' && (await shown(b, 'elsewhere')),
    'a second tab waits and says the game is open in another tab',
    `started ${sb.started}, writer ${sb.saves && sb.saves.writer}`);
  await b.screenshot({ path: path.join(shotsDir, 'second-tab.png') });
  await a.bringToFront();  // a tab behind another gets no frames
  // A fresh profile's first launch marks the tutorial seen 5 s in. A tab
  // that had read the profile before would copy it back unseen at its own
  // next save (total_time, 20 s in).
  await waitFor(a, 'A on the tutorial', (x) => x.screen === 'Tutorial', 20000);
  await waitStored(a, 'A\'s total_time saved', (x) => x['init.ini'] && x['init.ini'].keys.total_time >= 20, 60000);
  await sleep(5000);  // past the other tab's own 20 s
  const st = await stored(a);
  sb = await status(b);
  check(st['init.ini'].keys.tutorial === 0 && !sb.started,
    'the writing tab\'s saves are stored while another waits', JSON.stringify(st['init.ini'].keys));
  await a.close();
  sb = await waitFor(b, 'B playing once A closed', playing, 10000);
  const savedTime = st['init.ini'].keys.total_time;
  check(sb.played === 1 && sb.tutorial === 0 && sb.total_time >= savedTime && !(await shown(b, 'elsewhere')),
    'closing the first tab starts the second from its progress',
    `played ${sb.played}, tutorial ${sb.tutorial}, total_time ${sb.total_time} after ${savedTime} saved`);

  // "Play here" with the writer alive: it saves, stops and says so.
  await waitFor(b, 'B on the menu', (x) => x.screen === 'Main_Room', 20000);
  const c = await openTab(context, url, 'C', consoleLines);
  await waitFor(c, 'C waiting', (x) => x.saves && x.saves.writer === 'waiting', 10000);
  await c.click('#play-here');
  let sc = await waitFor(c, 'C playing after "Play here"', playing, 10000);
  sb = await status(b);
  const stepB = sb.step;
  await sleep(1000);
  check(sb.replaced && sb.saves.writer === 'elsewhere' && (await status(b)).step === stepB && (await shown(b, 'elsewhere')),
    '"Play here" stops the other tab, which says so', `replaced ${sb.replaced}, writer ${sb.saves.writer}`);
  check(sc.played === 2 && sc.tutorial === 0, 'the tab asked to play starts from the other\'s progress',
    `played ${sc.played}`);
  await b.close();

  // The writer out of view (a phone's tab, a link opened over it): the new
  // tab takes over by itself once the writer saved and let go.
  await waitFor(c, 'C on the menu', (x) => x.screen === 'Main_Room', 20000);
  await setHidden(c, true);
  const d = await openTab(context, url, 'D', consoleLines);
  const sd = await waitFor(d, 'D playing with the writer out of view', playing, 10000);
  sc = await waitFor(c, 'C stopping', (x) => x.replaced, 5000);
  check(sd.played === 3 && sd.tutorial === 0 && sc.saves.writer === 'elsewhere',
    'a tab opened over a writer out of view takes over from its progress', `played ${sd.played}`);
  await c.close();

  // A writer that cannot answer (a tab frozen in the background) has its
  // lock taken; its next copy, woken before it heard of that, is refused.
  await waitFor(d, 'D on the menu', (x) => x.screen === 'Main_Room', 20000);
  await d.evaluate(() => { window.mavrokTestFrozen = true; });
  const e = await openTab(context, url, 'E', consoleLines);
  const se = await waitFor(e, 'E playing with the writer frozen', playing, 15000);
  check(se.played === 4, 'a tab opened over a frozen writer takes over', `played ${se.played}`);
  const sd2 = await waitFor(d, 'D refused at its next copy', (x) => x.replaced, 15000);
  check(sd2.saves.writer === 'elsewhere' && sd2.saves.failed === 0, 'the frozen tab, awake, is refused and stops');
  // E on the menu saves every 6 s; D's profile (a launch fewer) never comes back.
  await waitFor(e, 'E on the menu', (x) => x.screen === 'Main_Room', 20000);
  await sleep(7000);
  const se2 = await status(e);
  const st2 = await stored(e);
  check(se2.saves.synced > 0 && !se2.saves.failing && st2['init.ini'].keys.played === 5,
    'the tab that took over goes on saving its own profile', `stored played ${st2['init.ini'].keys.played}`);
  // Asked at the first gesture.
  await e.keyboard.press('Shift');
  const se3 = await waitFor(e, 'lasting storage asked for', (x) => x.saves.persisted !== null, 5000);
  check(typeof se3.saves.persisted === 'boolean', 'lasting storage is asked for', `persisted ${se3.saves.persisted}`);
  await context.close();
}

// Without Web Locks (an address that is not a secure context) the newest
// tab writes, from the older one's progress, and the older one stops.
async function withoutLocks(browser, url) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  await context.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'locks', { configurable: true, get: () => undefined });
  });
  const a = await openTab(context, url, 'L1', consoleLines);
  await waitFor(a, 'L1 on the tutorial', (x) => x.screen === 'Tutorial', 20000);
  await waitFor(a, 'L1 saved', (x) => !x.saves.pending, 10000);
  const b = await openTab(context, url, 'L2', consoleLines);
  const sb = await waitFor(b, 'L2 playing', playing, 10000);
  const sa = await waitFor(a, 'L1 stopping', (x) => x.replaced, 5000);
  check(!sb.saves.locks && sb.played === 1 && sb.tutorial === 0 && sa.saves.writer === 'elsewhere',
    'without Web Locks the newest tab plays from the older one\'s progress, and the older stops',
    `played ${sb.played}, tutorial ${sb.tutorial}`);
  await context.close();
}

// A profile saved by the earlier build (IDBFS's own database, version 21)
// is read as it stands and saved on in the same records.
async function earlierBuild(browser, url) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  const page = await context.newPage();
  await page.goto(url + 'font.css');  // the page's origin, without the game
  await page.evaluate(() => new Promise((resolve, reject) => {
    const dir = '/libsdl/Mavrok/Mavrok';
    const req = indexedDB.open(dir, 21);
    req.onupgradeneeded = () => req.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    req.onerror = () => reject(req.error);
    req.onsuccess = () => {
      const tx = req.result.transaction('FILE_DATA', 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      const now = new Date();
      store.put({ timestamp: now, mode: 16895 }, dir);
      store.put({ timestamp: now, mode: 33206, contents: new TextEncoder().encode('[Main]\nplayed=7\ntutorial=0\nstars=120\n') },
        `${dir}/init.ini`);
      tx.oncomplete = () => {
        req.result.close();
        resolve();
      };
      tx.onabort = () => reject(tx.error);
    };
  }));
  await page.goto(url);
  const s = await waitFor(page, 'the game on the earlier profile', playing, 30000);
  const st = await waitStored(page, 'the launch saved', (x) => x['init.ini'] && x['init.ini'].keys.played === 8, 10000)
    .catch(() => null);
  check(s.played === 7 && s.tutorial === 0 && st !== null && st['init.ini'].keys.stars === 120,
    'a profile saved by the earlier build is read and saved on', `played ${s.played}`);
  await context.close();
}

// A full quota: copies fail, are counted, and the game hears of it; once
// there is room, what was written meanwhile is stored, and saving goes on.
async function fullQuota(browser, url) {
  const context = await instrumentedContext(browser);
  const page = await playedProfile(context, url, 'Q');
  await waitFor(page, 'Q saved', (x) => x.saves.synced > 0 && !x.saves.pending, 10000);
  const before = await stored(page);
  // A launch under a full quota: its "played" does not fit.
  await page.addInitScript(() => { window.mavrokTestFull = true; });
  await page.reload();
  let s = await waitFor(page, 'a failed copy', (x) => x.saves && x.saves.failed > 1 && x.savesFailing, 20000);
  check((s.saves.failures.QuotaExceededError || 0) > 1 && s.saves.failing,
    'a full quota is counted and reported to the game', JSON.stringify(s.saves.failures));
  const during = await stored(page);
  check(during['init.ini'].keys.played === before['init.ini'].keys.played, 'nothing is stored while the quota is full');
  await page.evaluate(() => { window.mavrokTestFull = false; });
  s = await waitFor(page, 'saves through again', (x) => !x.savesFailing && !x.saves.pending, 30000);
  const after = await stored(page);
  check(after['init.ini'].keys.played === before['init.ini'].keys.played + 1,
    'once there is room the saves go on, the refused one included',
    `played ${before['init.ini'].keys.played} -> ${after['init.ini'].keys.played}`);
  const synced = s.saves.synced;
  s = await waitFor(page, 'a later save', (x) => x.saves.synced > synced, 10000);
  check(!s.savesFailing, 'and later saves are stored too', `${s.saves.synced} copies`);
  await context.close();
}

// A copy IndexedDB never answers: the watchdog fails it, and the copies go
// on once answers come again.
async function copyHangs(browser, url) {
  const context = await instrumentedContext(browser);
  const page = await playedProfile(context, url, 'H');
  await waitFor(page, 'H saved', (x) => x.saves.synced > 0 && !x.saves.pending, 10000);
  const since = await page.evaluate(() => {
    window.mavrokTestHang = true;
    return Date.now();
  });
  let s = await waitFor(page, 'a copy given up on', (x) => x.savesFailing, 30000);
  check((s.saves.failures.TimeoutError || 0) > 0, 'a copy that never finishes is given up on and reported',
    JSON.stringify(s.saves.failures));
  await page.evaluate(() => { window.mavrokTestHang = false; });
  s = await waitFor(page, 'saves through again', (x) => !x.savesFailing && !x.saves.pending, 40000);
  const st = await stored(page);
  check(st['init.ini'].time >= since, 'and the copies go on once IndexedDB answers', `${s.saves.synced} copies`);
  await context.close();
}

// The database goes from under the game: closed (as WebKit does to a
// background tab's connection) or deleted with the site's data. Later saves
// land, whole.
const GONE = [
  {
    what: 'the connection is closed',
    gone: (page) => page.evaluate(() => window.mavrokTestConnections.forEach((d) => d.close())),
  },
  {
    what: 'the site\'s data is cleared',
    gone: (page, cdp, origin) => cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' }),
  },
];

async function databaseGone(browser, url, row) {
  const context = await instrumentedContext(browser);
  const page = await playedProfile(context, url, 'G');
  await waitFor(page, 'G saving', (x) => x.saves.synced > 0 && !x.saves.pending, 10000);
  const cdp = await context.newCDPSession(page);
  const since = await page.evaluate(() => Date.now());
  await row.gone(page, cdp, new URL(url).origin);
  const files = (await status(page)).saveFiles.filter((f) => !f.endsWith('.tmp')).sort();
  let ok = true;
  let detail = '';
  try {
    const st = await waitStored(page, 'the saves after it', (x) => x['init.ini'] && x['init.ini'].time >= since &&
      files.every((f) => x[f]), 30000);
    detail = Object.keys(st).sort().join(' ');
  } catch (e) {
    ok = false;
    detail = e.message.slice(0, 300);
  }
  const s = await status(page);
  check(ok && !s.savesFailing, `${row.what}: later saves land, every file`, detail);
  await context.close();
}

runScenarios('saves_test.mjs', [
  ['two tabs', twoTabs], ['without Web Locks', withoutLocks], ['the earlier build', earlierBuild],
  ['a full quota', fullQuota], ['a copy that hangs', copyHangs],
  ...GONE.map((row) => [row.what, (b, u) => databaseGone(b, u, row)]),
]);
