// The page's service worker: it keeps the page's files so that the form opens and works with
// no network once it has been opened (the answers are in IndexedDB, which needs no network
// anyway). The build writes the version, a hash of the page's files, and their list in here
// (web/page_version.cmake), so that every new build is a new service worker to the browser,
// which fetches it at every visit.
//
// The files are served from one cache per build, filled whole at install: nixorapp.js and
// nixorapp.wasm must come from the same build, and a cache filled file by file from the
// network could mix two. A new build's worker fills its own cache while the old one still
// serves the page, then takes over and removes the old caches, so the visit after that opens
// the new build.
'use strict';
var VERSION = '@NIXOR_PAGE_VERSION@';
var FILES = @NIXOR_PAGE_FILES@;
var PREFIX = 'nixorapp-';
var CACHE = PREFIX + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Revalidated with the server rather than taken from the HTTP cache, which may still hold
    // an older build's file under the same name.
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'no-cache' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf(PREFIX) === 0 && k !== CACHE; })
                           .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page's files by their name in the worker's folder; the folder itself is index.html, and
// the address's query (the program's command line, index.html?-S) does not name another file.
var scope = self.registration.scope;
function pageFile(url) {
  if (url.indexOf(scope) !== 0) return null;
  var name = url.slice(scope.length).replace(/[?#].*$/, '');
  if (name === '') name = 'index.html';
  return FILES.indexOf(name) >= 0 ? name : null;
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  var name = request.method === 'GET' ? pageFile(request.url) : null;
  if (!name) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(name).then(function (hit) { return hit || fetch(request); });
  }));
});
