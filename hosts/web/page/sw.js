// Keeps every file of the game in the browser's cache, so it plays offline
// after the first visit. A new build brings a new version (and list), which
// replaces the old cache once it is fully loaded.
"use strict";
const VERSION = "__VERSION__";
const FILES = __FILES__;
const CACHE = "molar-meadow-clinic-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("molar-meadow-clinic-") && n !== CACHE)
        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The cache first (the game's files change only with a new version), the network otherwise.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request)));
});
