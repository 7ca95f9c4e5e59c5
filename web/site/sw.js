// Keeps the game playable with no network: every file of the site is cached when the service
// worker installs, and each request goes to the network first (so a new build is picked up as
// soon as it is served) and falls back to the cached copy when the network fails. Files that
// belong together (the .js and the .wasm of one build) are cached together at install time.
'use strict';
const CACHE = 'tarmac-comet-site-v1';
const SITE = [
  './',
  'index.html',
  'tarmac-comet.js',
  'tarmac-comet.wasm',
  'tarmac-comet.data',
  'manifest.webmanifest',
  'icon.png',
  'icon.svg',
];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(SITE))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok && response.type === 'basic') {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() =>
        caches
          .match(request, { ignoreSearch: true })
          .then((hit) => hit || Promise.reject(new Error('offline and not cached: ' + request.url))),
      ),
  );
});
