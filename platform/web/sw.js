// The page as an app that plays offline: every file of this version of the page is kept in a cache named
// after the version, served from it first, and the caches of other versions are dropped once this one is
// in charge. The build writes the version (a hash of the files) into the line below.
'use strict';

const version = '@KORVANE_PAGE_VERSION@';
const cacheName = 'korvane-' + version;
const files = '@KORVANE_PAGE_FILES@'.split(',');

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('korvane-') && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page itself, whatever its query (the query chooses the device and the run), and the files of the
// game come from the cache; anything else (a test's script, a saved game given by URL) from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== location.origin) return;
  const scope = new URL(self.registration.scope);
  const name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  const page = request.mode === 'navigate' && (name === '' || name === 'index.html');
  if (!page && !files.includes(name)) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(page ? 'index.html' : name))
    .then((cached) => cached || fetch(request)));
});
