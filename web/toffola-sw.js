// Keeps the page's files for play without a connection: every file of the page is fetched
// from the network when it answers (the server's ETag keeps that cheap) and from the copy kept
// here when it does not. The game's own requests (*.php) and the server's settings for the page
// (they carry the shared secret) always go to the network and are never kept.
'use strict';

const kCache = 'toffola-page-v1';
const kFiles = ['./', 'index.html', 'toffola-page.js', 'toffola.js', 'toffola.wasm',
                'toffola.data', 'toffola.webmanifest', 'toffola.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles))
                    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                    .then((names) => Promise.all(names.filter((n) => n !== kCache)
                                                      .map((n) => caches.delete(n))))
                    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin ||
      url.pathname.endsWith('.php') || url.pathname.endsWith('/toffola-settings.json'))
    return;
  event.respondWith(fetch(event.request)
                      .then((response) => {
                        if (response.ok) {
                          const copy = response.clone();
                          caches.open(kCache).then((cache) => cache.put(event.request, copy));
                        }
                        return response;
                      })
                      .catch(() => caches.match(event.request, { ignoreSearch: true })
                                     .then((kept) => kept || Response.error())));
});
