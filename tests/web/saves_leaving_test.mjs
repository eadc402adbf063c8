// Saves in a real browser as the player leaves: a copy waiting to be tried
// again when the tab hides or the page goes, and a writer whose claim did
// not fit woken after another tab took over. Driven as saves_test.mjs is.
//
//   node tests/web/saves_leaving_test.mjs --page DIR --modules DIR [--shots DIR]
import { check, openTab, sleep, status, waitFor } from './lib.mjs';
import {
  consoleLines, instrumentedContext, playedProfile, playing, runScenarios, stored, waitStored,
} from './saves_lib.mjs';

// A copy that failed waits to be tried again; a tab going out of view, or
// a page going away, tries it at once: a phone may end a hidden tab unseen,
// and its timers are held back (WebKit suspends its scripts), so a retry
// left to its timer may never come.
const LEAVING = [
  { what: 'the tab hides', how: 'hide' },
  { what: 'the page goes', how: 'pagehide' },
];

async function leavingWhileFailing(browser, url, row) {
  const context = await instrumentedContext(browser);
  const page = await playedProfile(context, url, 'L');
  await waitFor(page, 'L saved', (x) => x.saves.synced > 0 && !x.saves.pending, 10000);
  const before = await stored(page);
  // A launch under a full quota: its "played" waits to be tried again.
  await page.addInitScript(() => { window.mavrokTestFull = true; });
  await page.reload();
  await waitFor(page, 'a copy waiting to be tried again', (x) => x.saves && x.saves.failed > 0 && x.saves.retrying, 20000);
  // The room comes back just as the player leaves, between two tries.
  const waitsStill = await page.evaluate(async (how) => {
    const saves = () => Module.mavrokStatus().saves;
    while (!saves().retrying) await new Promise((resolve) => setTimeout(resolve, 20));
    window.mavrokTestFull = false;
    if (how === 'hide') {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    } else {
      window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }));
    }
    return saves().retrying;
  }, row.how);
  check(!waitsStill, `${row.what}: the failed copy is tried again at once`);
  const st = await waitStored(page, 'the refused launch stored',
    (x) => x['init.ini'] && x['init.ini'].keys.played === before['init.ini'].keys.played + 1, 10000).catch(() => null);
  check(st !== null, `${row.what}: what it held is stored`);
  await context.close();
}

// A writer whose mark did not fit (a full quota at its launch) copies
// without having claimed the profile. Frozen in the background, it has its
// lock taken; woken with room again, its next copy must not put its stale
// profile over the new writer's, nor stop the new writer.
async function unmarkedWriter(browser, url) {
  const context = await instrumentedContext(browser);
  const a = await playedProfile(context, url, 'U');
  await waitFor(a, 'U saved', (x) => x.saves.synced > 0 && !x.saves.pending, 10000);
  await a.addInitScript(() => { window.mavrokTestFull = true; });
  await a.reload();
  await waitFor(a, 'U playing unmarked', (x) => playing(x) && x.saves.failed > 0, 20000);
  await a.evaluate(() => { window.mavrokTestFrozen = true; });
  const b = await openTab(context, url, 'V', consoleLines);
  await waitFor(b, 'V playing with U frozen', playing, 15000);
  const sb = await waitFor(b, 'V saved', (x) => x.saves.synced > 0 && !x.saves.pending, 10000);
  await a.evaluate(() => { window.mavrokTestFull = false; });
  const sa = await waitFor(a, 'U refused at its next copy', (x) => x.replaced, 25000).catch(() => null);
  await sleep(7000);  // V on the menu saves every 6 s
  const sb2 = await status(b);
  check(sa !== null && sa.saves.writer === 'elsewhere' && !sb2.replaced && sb2.saves.writer === 'here' &&
    sb2.saves.synced > sb.saves.synced && !sb2.savesFailing,
  'an unmarked writer whose lock was taken is refused and the new writer goes on saving',
  `U ${sa && sa.saves.writer}, V replaced ${sb2.replaced}, writer ${sb2.saves.writer}`);
  await context.close();
}

runScenarios('saves_leaving_test.mjs', [
  ...LEAVING.map((row) => [row.what, (b, u) => leavingWhileFailing(b, u, row)]),
  ['an unmarked writer', unmarkedWriter],
]);
