// The rest of the service worker (web/package.sh writes VERSION and FILES above it). The
// build's files are kept in a cache named by its version and served from there first, so the
// game starts with no network; a new build is a new sw.js, which fills its own cache and drops
// the old ones. The files are fetched as the browser's cache rules say (the server's
// validators make that a few small answers right after a visit).
"use strict";
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(VERSION).then((cache) => cache.addAll(["./", ...FILES])).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("vroomly-") && k !== VERSION).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The test options ride on the page's address: the page is the same file.
  event.respondWith(caches.open(VERSION)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
