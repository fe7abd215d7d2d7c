// The page's own copy of the game, so that it starts without downloading
// again and plays offline after the first visit.
//
// Every file of one build is kept in one cache named after the build (a hash
// of those files, filled in by web/service_worker.cmake) and served from there
// first. A new build's worker fills a cache of its own while the old one goes
// on serving; it takes over only when no page of the old build is running, or
// when a page that is just starting asks it to (web/index.html, before it
// loads anything else), and then drops every older cache whole. So a page
// never runs files of two builds.
'use strict';
const kCache = 'escape-@ESCAPE_BUILD@';
const kFiles = [@ESCAPE_FILES@];

self.addEventListener('install', (event) => {
  // 'no-cache': the browser may answer from its own cache only after the
  // server has said the copy is current (a 304), so the first visit's
  // downloads are not made twice, and no stale file joins the new build.
  event.waitUntil(caches.open(kCache).then((cache) =>
    cache.addAll(kFiles.map((f) => new Request(f, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('escape-') && n !== kCache)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const relative = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (relative === null) return;
  // The page is asked for by its folder or its name, with or without a query
  // (?ads=...): one copy answers all.
  const name = relative === '' ? 'index.html' : relative;
  if (!kFiles.includes(name)) return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(name))
    .then((hit) => hit || fetch(request)));
});
