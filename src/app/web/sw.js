// Keeps the game on the device: what the page needs is cached at the first visit and served from
// there, so it plays offline. The version is a hash of those files (offline.cmake writes it in), so
// another build is another cache; the browser installs it beside the old one, and the old one goes
// only once the new one is complete. Saves are not here: they live in IndexedDB.
'use strict';
const VERSION = '@SCRUB_WEB_VERSION@';
const CACHE = 'scrubtopia-' + VERSION;
const FILES = [@SCRUB_WEB_FILES@];

self.addEventListener('install', (event) => {
  // Revalidated with the server, so a stale copy in the browser's HTTP cache cannot mix builds.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('scrubtopia-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request.mode === 'navigate' ? 'index.html' : request, { ignoreSearch: true })
      .then((hit) => hit || fetch(request))));
});
