// sw.js: keeps the game playable offline: the page and its bundle are cached under a name
// that changes with every build, and older caches are dropped when the new one takes over.
const CACHE = 'inkworm-@INKWORM_CACHE_VERSION@';
const FILES = [@INKWORM_CACHE_FILES@];
// The page is kept once, as index.html; a visit to the folder itself is the same page.
const PAGE = new URL('./index.html', self.registration.scope).href;
const SCOPE = self.registration.scope;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('inkworm-') && n !== CACHE)
                                        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// Cache first: the bundle of one build never changes under its cache name.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const key = url.origin + url.pathname === SCOPE ? PAGE : request;
  event.respondWith(caches.match(key, { ignoreSearch: true })
    .then((hit) => hit || fetch(request)));
});
