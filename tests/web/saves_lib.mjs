// What the saves' browser tests share: the profile as IndexedDB holds it,
// a played profile, and a browser context whose pages the tests can make
// refuse, hang or freeze their saves.
import fs from 'node:fs';
import path from 'node:path';

import { check, findChromium, openBrowser, openTab, runChecks, sleep, testOptions, waitFor } from './lib.mjs';

export const consoleLines = [];
export const VIEWPORT = { width: 960, height: 640 };

// The profile as stored: file name -> { time (ms), keys }, from the
// database and store the saves have always used.
export async function stored(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const dir = '/libsdl/Mavrok/Mavrok';
    const req = indexedDB.open(dir);
    req.onerror = () => reject(req.error);
    req.onsuccess = () => {
      const db = req.result;
      const out = {};
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        return resolve(out);
      }
      const tx = db.transaction('FILE_DATA', 'readonly');
      tx.objectStore('FILE_DATA').openCursor().onsuccess = (e) => {
        const c = e.target.result;
        if (!c) return;
        const key = String(c.key);
        if (c.value && c.value.contents && key.startsWith(dir + '/')) {
          const keys = {};
          for (const line of new TextDecoder().decode(c.value.contents).split('\n')) {
            const m = /^\s*([^=\s]+)\s*=\s*(\S+)/.exec(line);
            if (m) keys[m[1]] = Number(m[2]);
          }
          out[key.slice(dir.length + 1)] = { time: new Date(c.value.timestamp).getTime(), keys };
        }
        c.continue();
      };
      tx.oncomplete = () => {
        db.close();
        resolve(out);
      };
    };
  }));
}

export async function waitStored(page, what, pred, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let s;
  while (Date.now() < end) {
    // A poll may meet the database being deleted under it.
    s = await stored(page).catch((e) => ({ error: e.message }));
    if (!s.error && pred(s)) return s;
    await sleep(250);
  }
  throw new Error(`timed out waiting for ${what}; stored ${JSON.stringify(s)}`);
}

export const playing = (x) => x.started && x.saves && x.saves.loaded;

// A profile that has been through its first launch (the tutorial marked
// seen), then launched again: the menu, whose star counter saves every 6 s.
export async function playedProfile(context, url, name) {
  const page = await openTab(context, url, name, consoleLines);
  await waitFor(page, `${name}: the tutorial`, (x) => x.screen === 'Tutorial', 20000);
  await waitFor(page, `${name}: its saves`, (x) => !x.saves.pending, 10000);
  await page.reload();
  await waitFor(page, `${name}: the menu`, (x) => x.screen === 'Main_Room', 20000);
  return page;
}

// What the test does to a page. Every IndexedDB connection it opens is kept
// (so the test can close the game's). While `mavrokTestFull` is set every
// write is refused at commit with the error a full quota gives (Chromium's
// quota override is not applied to small writes at once, so a real one
// cannot be had on demand). While `mavrokTestHang` is set no transaction
// says it is done, as IDBFS's copy under a full quota never did. While
// `mavrokTestFrozen` is set the page hears
// nothing from other tabs, nor that its lock was taken, as a frozen tab
// (Chromium's headless freeze lets timers and messages run on).
function instrument() {
  window.mavrokTestFrozen = false;
  const onmessage = Object.getOwnPropertyDescriptor(BroadcastChannel.prototype, 'onmessage');
  Object.defineProperty(BroadcastChannel.prototype, 'onmessage', {
    configurable: true,
    get() { return onmessage.get.call(this); },
    set(f) {
      onmessage.set.call(this, f && function (e) {
        if (!window.mavrokTestFrozen) f.call(this, e);
      });
    },
  });
  const request = LockManager.prototype.request;
  LockManager.prototype.request = function (...args) {
    return request.apply(this, args).then(null, (err) => (window.mavrokTestFrozen ? new Promise(() => {}) : Promise.reject(err)));
  };
  const open = IDBFactory.prototype.open;
  window.mavrokTestConnections = [];
  IDBFactory.prototype.open = function (...args) {
    const req = open.apply(this, args);
    req.addEventListener('success', () => window.mavrokTestConnections.push(req.result));
    return req;
  };
  for (const event of ['oncomplete', 'onabort']) {
    const d = Object.getOwnPropertyDescriptor(IDBTransaction.prototype, event);
    Object.defineProperty(IDBTransaction.prototype, event, {
      configurable: true,
      get() { return d.get.call(this); },
      set(f) {
        d.set.call(this, f && function (e) {
          if (!window.mavrokTestHang) f.call(this, e);
        });
      },
    });
  }
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    const req = put.apply(this, args);
    if (window.mavrokTestFull) {
      const tx = this.transaction;
      const err = new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      Object.defineProperty(tx, 'error', { configurable: true, get: () => err });
      req.addEventListener('success', () => {
        try {
          tx.abort();
        } catch {}
      });
    }
    return req;
  };
}

export async function instrumentedContext(browser) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  await context.addInitScript(instrument);
  return context;
}

// Runs the test SCRIPT: each scenario, [what, run(browser, url)], on its own
// profile, one that cannot go on not stopping the others; the browser's
// console is kept in the shots folder.
export function runScenarios(script, scenarios) {
  const { pageDir, modulesDir, shotsDir } = testOptions(script);
  runChecks(async () => {
    fs.mkdirSync(shotsDir, { recursive: true });
    const chromiumPath = findChromium();
    if (!check(chromiumPath !== null, 'chromium is on PATH')) return;
    const { url, browser, close } = await openBrowser(pageDir, modulesDir, chromiumPath);
    try {
      for (const [what, run] of scenarios) {
        try {
          await run(browser, url, shotsDir);
        } catch (e) {
          check(false, `${what}: ran to its end`, e.message.slice(0, 400));
        }
      }
    } finally {
      await close();
      const errors = consoleLines.filter((l) => / (error|pageerror)/.test(l));
      if (errors.length) console.log('browser errors:\n  ' + errors.join('\n  '));
      fs.writeFileSync(path.join(shotsDir, 'console.txt'), consoleLines.join('\n') + '\n');
    }
  });
}
