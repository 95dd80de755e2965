// Keeps the site for play without a network: after the first visit every
// file of this version of the game is in a cache of its own, named by the
// build's content hash (make_site.py writes VERSION and FILES), and is
// served from there first. A site served anew with other files has another
// hash, so the browser installs this worker afresh; the page lets it take
// over once its own files have all arrived (page.js), and the next start
// plays the new version.
'use strict';

const VERSION = '@VERSION@';
const FILES = ['@FILES@'];
// Named by the folder too: two copies of the game on one host keep their own.
const PREFIX = 'telmarch ' + self.registration.scope + ' ';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', function (event) {
  // Asked of the server afresh, not of the browser's own cache, which may
  // still hold a file of the version before.
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (file) { return new Request(file, {cache: 'no-cache'}); }));
  }));
});

self.addEventListener('message', function (event) {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.startsWith(PREFIX) && name !== CACHE; })
      .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, {ignoreSearch: true}).then(function (kept) {
      if (kept) return kept;
      // The page under another name of the folder (index.html?x, a link
      // to the folder) is the page.
      if (request.mode === 'navigate') {
        return fetch(request).catch(function () { return cache.match('index.html'); });
      }
      return fetch(request);
    });
  }));
});
