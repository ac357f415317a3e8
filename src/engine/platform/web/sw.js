// The page's service worker: keeps the page, its script, the wasm, the data and the icons under one
// version key, and serves them from there, so the game starts offline. A new version installs
// beside the running one and waits (the page says so); it takes over at the next start: when the
// last page of the old version is gone, or when the only page is being loaded again.
// Made at build time: the key below is a digest of the files it lists.
const VERSION = "@VERSION@";
const CACHE = "corvane-" + VERSION;
const FILES = [@FILES@];
const PAGE = "corvane.html";

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("corvane-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

// The page's own files from the cache (the page whatever its query: ?scene=range is the same
// page); everything else (input scripts) from the network as usual.
function cachedName(request) {
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return null;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || PAGE;
  return FILES.includes(name) ? name : null;
}

self.addEventListener("fetch", (event) => {
  const name = cachedName(event.request);
  if (!name) return;
  event.respondWith((async () => {
    // A start with a new version waiting and no other page open: the new version takes over and
    // the page loads again from it.
    if (event.request.mode === "navigate" && self.registration.waiting) {
      const open = await self.clients.matchAll({ type: "window" });
      if (open.length <= 1) {
        self.registration.waiting.postMessage("take-over");
        return new Response("", { status: 200, headers: { "Content-Type": "text/html", "Refresh": "0" } });
      }
    }
    const cache = await caches.open(CACHE);
    const hit = await cache.match(name);
    if (hit) return hit;
    const response = await fetch(event.request);
    if (response.ok) cache.put(name, response.clone());
    return response;
  })());
});
