// The game's files kept in the browser (Cache Storage), one cache per build,
// so the page starts without the network. A new build is noticed by the
// browser (this script changes with every file of it), fetched in the
// background into a cache of its own and used from the next start on, when
// the page hands over to it (grostan-page.js). Anything not listed here, the
// score table and the results above all, always goes to the network.
// Written from src/run/web/service_worker.js at build time: the version and
// each file's SHA-256 are filled in.
"use strict";

var kVersion = "@GROSTAN_WEB_VERSION@";
var kFiles = { @GROSTAN_WEB_FILES@ };
// Another language's pictures: kept only once a page in that language asks.
var kLater = { @GROSTAN_WEB_LATER@ };
var kCache = "grostan-" + kVersion;

// Headers that describe the bytes as they travelled, not as they are kept:
// the cache holds them decoded and whole. Everything else stays, the
// cross-origin isolation (COOP, COEP, CORP) and the content policy above all.
var kTravelHeaders = ["content-encoding", "content-length", "content-range", "transfer-encoding"];

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), function (b) { return b.toString(16).padStart(2, "0"); }).join("");
}

// One file as this build has it, or a refusal: a server that moved on to
// another build while we fetched must not leave a mixed set behind.
async function fetchKept(name) {
  var response = await fetch(new Request(name, { cache: "no-cache" }));
  if (response.status !== 200) throw new Error(name + ": HTTP " + response.status);
  var body = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest("SHA-256", body)) !== (kFiles[name] || kLater[name]))
    throw new Error(name + " is not the one of build " + kVersion);
  var headers = new Headers(response.headers);
  kTravelHeaders.forEach(function (h) { headers.delete(h); });
  return new Response(body, { status: 200, statusText: "OK", headers: headers });
}

self.addEventListener("install", function (event) {
  event.waitUntil((async function () {
    var cache = await caches.open(kCache);
    for (var name of Object.keys(kFiles)) {
      if (!(await cache.match(name))) await cache.put(name, await fetchKept(name));
    }
  })());
});

// Older builds' caches go once this one is in charge.
self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.startsWith("grostan-") && n !== kCache; })
                            .map(function (n) { return caches.delete(n); }));
  }));
});

// A page starting while this build waits asks it to take over; with another
// page of the game still open, that page's build stays until both are closed.
self.addEventListener("message", function (event) {
  if (event.data !== "take-over") return;
  event.waitUntil(self.clients.matchAll({ type: "window" }).then(function (pages) {
    if (pages.length <= 1) return self.skipWaiting();
  }));
});

// The kept file a request names: the game's own files, by their plain names
// beside this script (the folder itself is the page). The query only picks
// the language (?lang=), never other bytes, so it does not matter here.
function keptName(request) {
  if (request.method !== "GET") return null;
  var url = new URL(request.url), scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  var name = url.pathname.slice(scope.pathname.length) || "index.html";
  var known = function (files) { return Object.prototype.hasOwnProperty.call(files, name); };
  return known(kFiles) || known(kLater) ? name : null;
}

// The data's worker asks for the rest of a file after a cut: the part of the
// kept copy from that byte on.
async function part(kept, range) {
  var from = /^bytes=(\d+)-$/.exec(range);
  if (!from) return kept;
  var body = await kept.blob(), start = Number(from[1]);
  var headers = new Headers(kept.headers);
  if (start >= body.size) {
    headers.set("Content-Range", "bytes */" + body.size);
    return new Response("", { status: 416, headers: headers });
  }
  headers.set("Content-Range", "bytes " + start + "-" + (body.size - 1) + "/" + body.size);
  return new Response(body.slice(start), { status: 206, headers: headers });
}

self.addEventListener("fetch", function (event) {
  var name = keptName(event.request);
  if (!name) return;
  event.respondWith((async function () {
    var cache = await caches.open(kCache), kept = await cache.match(name);
    if (!kept && kLater[name]) {
      // Fetched whole and checked, then kept for the next start without the network.
      try {
        kept = await fetchKept(name);
        await cache.put(name, kept.clone());
      } catch (err) {
        kept = null;
      }
    }
    if (!kept) return fetch(event.request);
    var range = event.request.headers.get("Range");
    return range ? part(kept, range) : kept;
  })());
});
