// Keeps the whole game for the next visit and for offline play. One version
// of the game is one cache holding every file of that version (the list is
// written in by tools/web/pack.mjs), so a page is only ever served files of
// its own version. A new version's worker fills its own cache while the old
// one goes on serving (files whose hashed names did not change are copied
// from the old cache, not downloaded again), takes over once no page of the
// old version is open, and then drops the old cache. The profile lives in
// IndexedDB, which no cache change touches.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'mavrok-' + VERSION;
const PREFIX = 'mavrok-';

// Files under a content hash never change; the others (the page itself and
// the manifest) are asked for again.
const hashed = (url) => /\.[0-9a-f]{12}\.[a-z0-9]+$/.test(new URL(url).pathname);

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const others = (await caches.keys()).filter((k) => k.startsWith(PREFIX) && k !== CACHE);
    for (const file of FILES) {
      const url = new URL(file, self.registration.scope).href;
      let res = null;
      if (hashed(url)) {
        for (const k of others) {
          res = await (await caches.open(k)).match(url);
          if (res) break;
        }
      }
      // The browser's own cache first: the page that registered this worker
      // has just downloaded every hashed file.
      if (!res) res = await fetch(url, { cache: hashed(url) ? 'default' : 'no-cache' });
      if (!res.ok) throw new Error(`${url}: ${res.status}`);
      await cache.put(url, res);
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const k of await caches.keys()) if (k.startsWith(PREFIX) && k !== CACHE) await caches.delete(k);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // Every address of the page is the page.
    const key = req.mode === 'navigate' ? new URL('./', self.registration.scope).href : url.href;
    const hit = await cache.match(key, { ignoreSearch: req.mode === 'navigate' });
    return hit || fetch(req);
  })());
});

// What the page or a test may ask: which version this worker keeps.
self.addEventListener('message', (event) => {
  if (event.data === 'version' && event.ports[0]) event.ports[0].postMessage(VERSION);
});
