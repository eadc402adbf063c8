// How the browser game reaches a phone and stays there: the page installable
// (manifest, icons, Chrome's own check), the files named and served so any
// cache can keep them, the service worker taking over, an offline reload
// that plays, nothing fetched while a run plays, and a new version that
// downloads only the files that changed and replaces the old one whole.
//
//   node tests/web/delivery_test.mjs --page DIR --modules DIR [--shots DIR]
//
// Same options as browser_test.mjs. Prints one line per check and
// "N passed, N failed".
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { HASHED, IMMUTABLE, serve } from '../../tools/web/serve.mjs';

import {
  check, findChromium, launchPersistent, runChecks, screenBox, sleep, status, tap, tapPlay, testOptions, toPage, waitFor,
} from './lib.mjs';

const { pageDir, modulesDir, shotsDir } = testOptions('delivery_test.mjs');

function pngSize(buf) {
  const sig = buf.subarray(0, 8).toString('hex') === '89504e470d0a1a0a';
  return sig ? { w: buf.readUInt32BE(16), h: buf.readUInt32BE(20) } : null;
}

// The page folder as served: a link the test can point at another version,
// so both versions live at one origin (a service worker is the origin's).
function versionedRoot() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mavrok-delivery-'));
  const link = path.join(dir, 'current');
  fs.symlinkSync(path.resolve(pageDir), link);
  return {
    dir,
    link,
    pointAt(target) {
      fs.unlinkSync(link);
      fs.symlinkSync(target, link);
    },
  };
}

// A next version of the page: the same files but one, whose content (and so
// its hashed name) changed; index.html and the worker name the new one.
function nextVersion(into) {
  fs.cpSync(path.resolve(pageDir), into, { recursive: true });
  const css = fs.readdirSync(into).find((f) => /^page\.[0-9a-f]{12}\.css$/.test(f));
  const changed = css.replace(/\.[0-9a-f]{12}\./, '.0123456789ab.');
  fs.writeFileSync(path.join(into, changed), fs.readFileSync(path.join(into, css), 'utf8') + '\n/* next */\n');
  for (const f of [css, css + '.br', css + '.gz']) fs.rmSync(path.join(into, f), { force: true });
  for (const f of ['index.html', 'sw.js']) {
    let text = fs.readFileSync(path.join(into, f), 'utf8').replaceAll(css, changed);
    if (f === 'sw.js') text = text.replace(/const VERSION = '([^']+)'/, "const VERSION = '$1-next'");
    fs.writeFileSync(path.join(into, f), text);
    for (const z of ['.br', '.gz']) fs.rmSync(path.join(into, f + z), { force: true });
  }
  return changed;
}

async function workerVersion(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const c = navigator.serviceWorker.controller;
    if (!c) return resolve(null);
    const ch = new MessageChannel();
    ch.port1.onmessage = (e) => resolve(e.data);
    c.postMessage('version', [ch.port2]);
  }));
}

// The order the page asked for its packages in, once it has asked for all.
async function askedOrder(page) {
  await page.waitForFunction(() => Module.mavrokDelivery.asked.length >= window.mavrokDelivery.packages.length - 1, null,
    { timeout: 120000 });
  return page.evaluate(() => Module.mavrokDelivery.asked);
}

// From the logo to a run: the first launch opens the tutorial, which is
// marked seen, so a reload leads to the menu; Play leads into a run. The
// packages follow the player's path: the tutorial's before the menu's on
// the first launch, last once it is seen.
async function toTheMenu(page) {
  let s = await waitFor(page, 'the screen after the logo', (x) => x.screen === 'Tutorial' || x.screen === 'Main_Room', 60000);
  if (s.screen === 'Tutorial') {
    const first = await askedOrder(page);
    check(first.indexOf('tutorial') >= 0 && first.indexOf('tutorial') < first.indexOf('menu'),
      'a first launch asks for the tutorial\'s package before the menu\'s', first.join(' '));
    await waitFor(page, 'the tutorial marked seen', (x) => x.saves.loaded && !x.saves.pending && x.saveFiles.includes('init.ini'), 15000);
    await sleep(500);
    await waitFor(page, 'the tutorial marked seen', (x) => !x.saves.pending, 15000);
    await page.reload();
    s = await waitFor(page, 'the main menu', (x) => x.screen === 'Main_Room', 60000);
    const past = await askedOrder(page);
    check(past[past.length - 1] === 'tutorial' && past.indexOf('run') < past.indexOf('results'),
      'past the tutorial, its package is asked for last, the run\'s in its place', past.join(' '));
  }
  return s;
}

async function play(page, cdp) {
  await tapPlay(page, cdp);
  return waitFor(page, 'the run', (x) => x.screen === 'Level_1', 60000);
}

async function main() {
  fs.mkdirSync(shotsDir, { recursive: true });
  const chromiumPath = findChromium();
  if (!check(chromiumPath !== null, 'chromium is on PATH')) return;

  const root = versionedRoot();
  const { server, url } = await serve(root.link, 0);
  const requests = [];  // every request the server answered: { path, status }
  server.on('request', (req, res) => res.on('finish', () => requests.push({ path: req.url, status: res.statusCode })));
  const profile = path.join(root.dir, 'profile');
  const context = await launchPersistent(modulesDir, chromiumPath, profile,
    { viewport: { width: 960, height: 640 }, hasTouch: true });
  const consoleLines = [];
  try {
    // --- what the server sends ----------------------------------------------
    const index = await fetch(url);
    const html = await index.text();
    check(index.headers.get('cache-control') === 'no-cache' && index.headers.get('etag'),
      'the page is revalidated by its ETag', `${index.headers.get('cache-control')}, ${index.headers.get('etag')}`);
    const again = await fetch(url, { headers: { 'If-None-Match': index.headers.get('etag') } });
    check(again.status === 304, 'an unchanged page is not sent again', String(again.status));
    const named = [...html.matchAll(/(?:src|href)="([^"]+)"/g)].map((m) => m[1]).filter((u) => !u.startsWith('data:'));
    const plan = JSON.parse(html.match(/window\.mavrokDelivery = (\{.*\});/)[1]);
    const referenced = [...named, plan.wasm, ...plan.packages.map((p) => p.url)];
    const unhashed = referenced.filter((u) => !HASHED.test(u) && u !== 'manifest.webmanifest');
    check(unhashed.length === 0, 'everything the page names but the manifest has a content hash in its name',
      unhashed.join(' '));
    const wasm = await fetch(url + plan.wasm, { headers: { 'Accept-Encoding': 'br, gzip' } });
    const wasmBytes = (await wasm.arrayBuffer()).byteLength;
    check(wasm.headers.get('cache-control') === IMMUTABLE && wasm.headers.get('content-type') === 'application/wasm',
      'hashed files are cached for a year, the wasm as application/wasm', wasm.headers.get('cache-control'));
    check(wasm.headers.get('content-encoding') === 'br' && wasmBytes > 0,
      'the wasm goes out compressed (brotli)', `${wasm.headers.get('content-encoding')}`);
    const first = plan.packages[0];
    const needs = (screen) => plan.screens[screen] || [];
    const start = plan.start || 1;  // the packages the game's start waits for
    check(first.name === 'boot' && plan.packages.length > start + 2 && needs('Logo').length > 0 &&
      needs('Logo').every((i) => i < start) &&
      needs('Loading').some((i) => i > 0) && needs('Loading').every((i) => needs('Level_1').includes(i)) &&
      needs('Level_1').length > needs('Loading').length && plan.run.includes('Level_1'),
      'the start\'s package alone for the logo; the run waits for all the loading screen does and more',
      plan.packages.map((p) => p.name).join(' '));

    // Each package's files, and every screen's pictures and effects in a
    // package it waits for; the first holds no more than the logo's.
    const where = new Map();  // path -> package index
    let lists = null;
    for (const [i, p] of plan.packages.entries()) {
      const buf = Buffer.from(await (await fetch(url + p.url)).arrayBuffer());
      const n = buf.readUInt32LE(0);
      let at = 4 + n;
      for (const [file, size] of JSON.parse(buf.subarray(4, 4 + n).toString('utf8'))) {
        where.set(file, i);
        if (file === '/assets/pictures.json') lists = JSON.parse(buf.subarray(at, at + size).toString('utf8'));
        at += size;
      }
    }
    // The one exception: the logo's sound, which the logo plays when it is
    // there in time, in the package asked for right after the start's.
    const logo = lists.groups.find((g) => g.screens.includes('Logo'));
    const logoSounds = logo.sounds.map((x) => `/assets/sounds/${x}.ogg`);
    const late = [];
    for (const g of lists.groups) {
      for (const screen of g.screens) {
        for (const f of [...g.pictures.map((x) => `/assets/sprites/${x}.png`), ...(g.sounds || []).map((x) => `/assets/sounds/${x}.ogg`)]) {
          if (where.get(f) < start || needs(screen).includes(where.get(f))) continue;
          if (screen === 'Logo' && logoSounds.includes(f) && where.get(f) === start) continue;
          late.push(`${f} for ${screen}`);
        }
      }
    }
    check(late.length === 0, 'every screen waits for the packages holding its pictures and effects (the logo\'s sound comes next after the start\'s)',
      late.slice(0, 5).join(', '));
    // The tutorial's own package is one no other screen waits for, so a
    // profile past the tutorial can leave it for last.
    const tutorialOnly = needs('Tutorial').filter((i) => Object.keys(plan.screens).every((x) => x === 'Tutorial' || !needs(x).includes(i)));
    check(tutorialOnly.length > 0, 'the tutorial has a package of its own', needs('Tutorial').join(' '));
    const boot = [...where].filter(([, i]) => i < start).map(([f]) => f);
    const beyond = boot.filter((f) => /^\/assets\/(sprites|sounds|music)\//.test(f) &&
      !logo.pictures.some((x) => f === `/assets/sprites/${x}.png`));
    const lists0 = [...where].filter(([, i]) => i === 0).map(([f]) => f);
    check(lists0.includes('/assets/sprites.json') && lists0.includes('/assets/fonts.json') &&
      boot.some((f) => /\.(otf|ttf)$/.test(f)) && beyond.length === 0 && logo.pictures.length > 0 &&
      logo.pictures.every((x) => boot.includes(`/assets/sprites/${x}.png`)),
      'the start\'s packages hold the lists (the first), the fonts and the logo\'s pictures, nothing more', beyond.join(' '));

    // --- installable ---------------------------------------------------------
    const manifestRes = await fetch(url + 'manifest.webmanifest');
    const manifest = await manifestRes.json();
    check(manifestRes.headers.get('content-type') === 'application/manifest+json', 'the manifest has its type');
    check(manifest.name && manifest.short_name && manifest.display === 'fullscreen' &&
      manifest.orientation === 'landscape' && manifest.theme_color && manifest.background_color && manifest.start_url,
      'the manifest names the game, full screen, landscape, its colours and start');
    const wanted = [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']];
    for (const [sizes, purpose] of wanted) {
      const icon = manifest.icons.find((i) => i.sizes === sizes && i.purpose === purpose);
      let size = null;
      if (icon) {
        const r = await fetch(new URL(icon.src, url + 'manifest.webmanifest'));
        size = r.ok && r.headers.get('content-type') === 'image/png' ? pngSize(Buffer.from(await r.arrayBuffer())) : null;
      }
      check(size && `${size.w}x${size.h}` === sizes, `a ${purpose} icon of ${sizes} is served as a PNG of that size`,
        size ? `${size.w}x${size.h}` : 'missing');
    }
    const apple = html.match(/<link rel="apple-touch-icon" href="([^"]+)">/);
    const appleSize = apple ? pngSize(Buffer.from(await (await fetch(url + apple[1])).arrayBuffer())) : null;
    check(appleSize && appleSize.w === 180 && appleSize.h === 180, 'the apple-touch icon is 180 x 180');
    check(/<meta name="description" content="[^"]{20,}">/.test(html) &&
      /<meta name="apple-mobile-web-app-capable" content="yes">/.test(html) &&
      /<meta name="apple-mobile-web-app-title"/.test(html),
      'the page has a description and the iOS meta tags');
    const css = await (await fetch(url + named.find((u) => /\.css$/.test(u)))).text();
    check(/@font-face\s*\{[^}]*font-display:\s*swap/.test(css), 'the page font says font-display');

    // --- the first visit ------------------------------------------------------
    const page = context.pages()[0] || await context.newPage();
    page.on('console', (m) => consoleLines.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => consoleLines.push(`pageerror: ${e.message}`));
    const cdp = await context.newCDPSession(page);
    await page.goto(url);
    let s = await waitFor(page, 'the first frame', (x) => x.firstFrameMs !== null, 60000);
    check(s.screen === 'Logo', 'the game starts on the logo');
    await toTheMenu(page);
    await page.waitForFunction(() => Module.mavrokDelivery.serviceWorker === 'ready', null, { timeout: 120000 });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    const v1 = await workerVersion(page);
    check(v1 !== null, 'the service worker takes over the page once everything is in', v1);
    const installErrors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors;
    check(installErrors.length === 0, 'Chrome finds the page installable',
      installErrors.map((e) => e.errorId).join(' '));

    // Nothing is fetched while a run plays, and no effect is decoded there:
    // the run's were decoded over the loading screen.
    s = await play(page, cdp);
    const before = requests.length;
    const atStart = s;
    s = await waitFor(page, 'a zombie', (x) => x.zombies && x.zombies.length > 0, 30000);
    const stepsFrom = s.step;
    const box = await screenBox(page);
    for (let i = 0; i < 10; i++) {
      const z = s.zombies[0];
      await tap(cdp, toPage(box, z ? Math.min(900, Math.max(200, z.x)) : 600, z ? z.y : 400));
      await sleep(500);
      s = await status(page);
    }
    const during = requests.slice(before).map((r) => r.path);
    check(s.screen === 'Level_1' && s.step > stepsFrom + 100 && during.length === 0, 'nothing is fetched while a run plays',
      during.join(' ') || `${s.step - stepsFrom} steps`);
    check(atStart.effectsDecoded > 0 && s.effectsDecodedAtPlay === atStart.effectsDecodedAtPlay && s.ammo !== atStart.ammo,
      'the run\'s effects are decoded before it starts, none while it plays (shots fired)',
      `decoded ${atStart.effectsDecoded}, at play ${atStart.effectsDecodedAtPlay} then ${s.effectsDecodedAtPlay}; ` +
      `ammo ${atStart.ammo} then ${s.ammo}`);

    // --- offline ---------------------------------------------------------------
    await context.setOffline(true);
    const offlineFrom = requests.length;
    await page.reload();
    s = await waitFor(page, 'the first frame offline', (x) => x.firstFrameMs !== null, 60000);
    check(s.screen === 'Logo', 'offline, a reload starts the game from the service worker');
    await waitFor(page, 'the main menu offline', (x) => x.screen === 'Main_Room', 60000);
    s = await play(page, cdp);
    s = await waitFor(page, 'zombies offline', (x) => x.zombies && x.zombies.length > 0 && x.step > 120, 60000);
    // The browser's own check for a new worker is not held by the emulated
    // offline state; on a phone without a network it fails and nothing changes.
    const offlineAsked = requests.slice(offlineFrom).map((r) => r.path).filter((p) => p !== '/sw.js');
    check(s.screen === 'Level_1' && offlineAsked.length === 0, 'offline, a run plays',
      offlineAsked.join(' ') || `played ${s.played}`);
    await page.screenshot({ path: path.join(shotsDir, '1-offline-run.png') });
    await context.setOffline(false);

    // --- a new version ---------------------------------------------------------
    const next = path.join(root.dir, 'next');
    const changed = nextVersion(next);
    root.pointAt(next);
    const updateFrom = requests.length;
    await page.reload();
    await waitFor(page, 'the first frame after the update', (x) => x.firstFrameMs !== null, 60000);
    const oldStill = await workerVersion(page);
    // The new worker fills its cache in the background.
    await page.evaluate(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      await reg.update();
      const w = reg.installing || reg.waiting;
      if (w && w.state !== 'installed') {
        await new Promise((resolve) => w.addEventListener('statechange', () => w.state !== 'installing' && resolve()));
      }
    });
    const fetched = requests.slice(updateFrom).filter((r) => r.status === 200).map((r) => r.path.replace(/^\//, ''));
    const allowed = new Set(['', 'sw.js', 'manifest.webmanifest', changed]);
    const extra = fetched.filter((p) => !allowed.has(p));
    check(oldStill === v1, 'while a page of the old version is open, the old worker serves it', oldStill);
    check(fetched.includes(changed) && extra.length === 0, 'the new version downloads only what changed',
      `downloaded: ${fetched.join(' ')}`);
    // The old page closes; the next visit is the new version, whole. The
    // waiting worker takes over once the browser has seen the last page of
    // the old one go, which may be just after the next page opens: then the
    // visit after it.
    await page.close();
    let page2 = null;
    let v2 = null;
    for (let tries = 0; tries < 10 && v2 !== `${v1}-next`; tries++) {
      if (page2) {
        await page2.close();
        await sleep(1000);
      }
      page2 = await context.newPage();
      await page2.goto(url);
      await waitFor(page2, 'the first frame of the new version', (x) => x.firstFrameMs !== null, 60000);
      await page2.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
      v2 = await workerVersion(page2);
    }
    const cssNow = await page2.evaluate(() => [...document.styleSheets].map((x) => x.href || '').join(' '));
    const cachesNow = await page2.evaluate(() => caches.keys());
    check(v2 === `${v1}-next` && cssNow.includes(changed) && cachesNow.length === 1,
      'the next visit is the new version, and only its cache is left', `${v2}; caches ${cachesNow.join(' ')}`);
    s = await waitFor(page2, 'the main menu of the new version', (x) => x.screen === 'Main_Room', 60000);
    check(s.played >= 1, 'the profile is kept across the update', `played ${s.played}`);
  } finally {
    fs.writeFileSync(path.join(shotsDir, 'console.txt'), consoleLines.join('\n') + '\n');
    await context.close();
    server.close();
    fs.rmSync(root.dir, { recursive: true, force: true });
  }
}

runChecks(main);
