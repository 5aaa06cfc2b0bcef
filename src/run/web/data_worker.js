// Fetches the game's files for the page (grostan-page.js) on a thread of its
// own, so the page's main thread stays free to start the program. The list
// and the data are asked for together; the data is passed on piece by piece
// as it arrives; the page copies each piece into the program's memory at the
// place it names (`at`) and gives its buffer back to be read into again.
// In a language other than Russian (?lang= of this script) that language's
// pictures and texts ("grostan-en.data" and its list) follow the game's own
// files in the same block, on the next aligned byte.
//
// A slow or broken network must not cost what has arrived: a connection that
// is cut, or brings nothing for kStallMs, is dropped and the data asked for
// again from the first byte still missing (an HTTP Range request, tied to the
// same file by its ETag). Failed tries wait longer each time; after kTries in a
// row that brought nothing the page is told, and a {retry} from it goes on
// from the same byte.
// Messages out: {list}, {piece: ArrayBuffer, offset, length, at}, {restart: at},
//   {waiting: text}, {stuck: text}, {done}, {error}.
// Messages in: {giveBack: ArrayBuffer}, {retry}.
"use strict";

var kPieceBytes = 1 << 20;
var kStallMs = 5000;
var kQuietMs = 2000;  // without a byte for this long, the page says so
var kTries = 5;
var kFirstPauseMs = 1000, kLongestPauseMs = 8000;

var spare = [];
var retryAsked = null;
self.onmessage = function (e) {
  if (!e.data) return;
  if (e.data.giveBack) spare.push(e.data.giveBack);
  if (e.data.retry && retryAsked) { var go = retryAsked; retryAsked = null; go(); }
};

// A failure that asking again will not mend: the files are not there or not
// what the list says.
function Final(message) { this.message = message; }

// A fetch that gives up when the answer, or the next part of its body, takes
// longer than kStallMs; the page hears of the wait after kQuietMs. `alive()`
// is called on every sign of progress, `stop()` once nothing more is awaited.
function watchedFetch(name, init) {
  var controller = new AbortController();
  var quiet = 0, stall = 0;
  var watch = {
    alive: function () {
      watch.stop();
      quiet = setTimeout(function () { postMessage({ waiting: "сервер не отвечает, ждём" }); }, kQuietMs);
      stall = setTimeout(function () { controller.abort(); }, kStallMs);
    },
    stop: function () { clearTimeout(quiet); clearTimeout(stall); },
  };
  watch.alive();
  return fetch(name, Object.assign({ signal: controller.signal }, init || {})).then(function (response) {
    watch.stop();
    watch.response = response;
    return watch;
  }, function (err) { watch.stop(); throw err; });
}

// Refuses an answer that is no use: for good when the file is not there,
// for now when the server has trouble of its own.
function usable(got, name) {
  var status = got.response.status;
  if (got.response.ok) return got;
  got.response.body && got.response.body.cancel().catch(function () {});
  var text = name + ": ответ сервера HTTP " + status;
  if (status >= 500 || status === 408 || status === 429) throw new Error(text);
  throw new Final(text);
}

// Every file a whole number of bytes inside the data, at a path of its own.
function listed(list) {
  var whole = function (n) { return Number.isSafeInteger(n) && n >= 0; };
  return list && whole(list.size) && Array.isArray(list.files) && list.files.every(function (f) {
    return f && typeof f.path === "string" && /^\/[^\0]+[^\/]$/.test(f.path) && whole(f.start) && whole(f.size) &&
           f.start + f.size <= list.size;
  });
}

async function fetchList(name) {
  var got = usable(await watchedFetch(name + "-files.json"), name + "-files.json");
  got.alive();
  try {
    var list = await got.response.json();
    if (!listed(list)) throw new Final(name + "-files.json не описывает файлы внутри " + name + ".data");
    return list;
  } finally {
    got.stop();
  }
}

// One file of data: its name, its list, where its first byte goes in the
// page's block, what has arrived of it and the ETag it came with.
function Download(name) {
  this.name = name;
  this.file = name + ".data";
  this.list = null;
  this.at = 0;
  this.received = 0;
  this.tag = "";
}

// What one connection brings of the data. Into buffers of our own where the
// browser lets us (fresh memory costs more to touch than to copy into); as
// the browser hands them over where not.
async function passOn(got, download) {
  var size = download.list.size;
  var body = got.response.body, byob = null;
  try { byob = body.getReader({ mode: "byob" }); } catch (e) { byob = null; }
  var reader = byob || body.getReader();
  try {
    for (;;) {
      got.alive();
      var part = await (byob ? byob.read(new Uint8Array(spare.pop() || new ArrayBuffer(kPieceBytes))) : reader.read());
      if (part.done) return;
      var bytes = part.value;
      if (download.received + bytes.length > size)
        throw new Final(download.file + " больше, чем сказано в " + download.name + "-files.json");
      var at = download.at + download.received;
      download.received += bytes.length;
      postMessage({ piece: bytes.buffer, offset: bytes.byteOffset, length: bytes.length, at: at }, [bytes.buffer]);
    }
  } finally {
    got.stop();
    reader.cancel().catch(function () {});
  }
}

// One connection for the data: the whole file the first time, the rest of it
// after a cut. A server that answers a range with the whole file (it changed,
// or it has no ranges) starts the data again from its first byte; one that
// has nothing past what arrived says the file is shorter than the list.
async function fetchData(download, first) {
  var size = download.list.size, from = download.received;
  if (!first && from === size) return;
  var headers = {};
  if (!first) {
    headers.Range = "bytes=" + from + "-";
    if (download.tag) headers["If-Range"] = download.tag;
  }
  var got = await (first || watchedFetch(download.file, { headers: headers, cache: "no-store" }));
  var r = got.response;
  var total = /\/(\d+)$/.exec(r.headers.get("Content-Range") || "");
  if (r.status === 416 && total && Number(total[1]) <= from)
    throw new Final(download.file + " — " + total[1] + " байт вместо " + size);
  usable(got, download.file);
  if (r.status === 206) {
    var start = /^bytes (\d+)-/.exec(r.headers.get("Content-Range") || "");
    if (!start || Number(start[1]) !== from) { r.body.cancel().catch(function () {}); throw new Error("не тот кусок"); }
    if (Number(total[1]) !== size) { r.body.cancel().catch(function () {}); throw new Final(download.file + " — " + total[1] + " байт вместо " + size); }
  } else if (from > 0) {
    download.received = 0;
    postMessage({ restart: download.at });
  }
  download.tag = r.headers.get("ETag") || "";
  await passOn(got, download);
  if (download.received < size) throw new Error(download.file + " оборвался");
}

var sleep = function (ms) { return new Promise(function (r) { setTimeout(r, ms); }); };

// Runs `attempt` until it succeeds. A failed try waits longer each time and
// tries again; a try that moved the download on starts the count anew; after
// kTries in a row the page is told, and its {retry} starts a new round.
async function persist(attempt, download) {
  var failures = 0;
  for (;;) {
    var before = download ? download.received : 0;
    try {
      return await attempt();
    } catch (err) {
      if (err instanceof Final) throw err;
      if (download && download.received > before) failures = 0;
      failures++;
      var why = !navigator.onLine ? "нет сети" : err && err.name === "AbortError" ? "сервер не отвечает" : "связь прервалась";
      if (failures >= kTries) {
        postMessage({ stuck: why });
        await new Promise(function (resolve) { retryAsked = resolve; });
        failures = 0;
        continue;
      }
      var pause = Math.min(kLongestPauseMs, kFirstPauseMs << (failures - 1));
      postMessage({ waiting: why + ", новая попытка через " + Math.round(pause / 1000) + " с" });
      await sleep(pause);
    }
  }
}

// The whole of one download, its list already known; `first` is the data's
// connection opened beside the list, used for the first try.
async function fetchAll(download, first) {
  await persist(function () {
    var one = first;
    first = null;
    return fetchData(download, one);
  }, download);
}

(async function () {
  try {
    // The page's language; Russian is in the game's own files.
    var language = new URLSearchParams(self.location.search).get("lang") || "";
    var downloads = [new Download("grostan")];
    if (/^[a-z]{2}$/.test(language) && language !== "ru") downloads.push(new Download("grostan-" + language));
    // The game's data asked for beside the lists, which are small and come
    // first; a language's data only after it, so it never waits unread.
    var firsts = downloads.map(function (d, i) {
      if (i > 0) return null;
      var first = watchedFetch(d.file);
      first.catch(function () {});
      return first;
    });
    for (var d of downloads) d.list = await persist(function () { return fetchList(d.name); });
    var align = downloads[0].list.align || 64;
    var list = { size: 0, align: align, files: [] };
    downloads.forEach(function (d) {
      d.at = Math.ceil(list.size / align) * align;
      d.list.files.forEach(function (f) { list.files.push({ path: f.path, start: d.at + f.start, size: f.size }); });
      list.size = d.at + d.list.size;
    });
    postMessage({ list: list });
    for (var i = 0; i < downloads.length; i++) await fetchAll(downloads[i], firsts[i]);
    postMessage({ done: true });
  } catch (err) {
    postMessage({ error: String((err && err.message) || err) });
  }
})();
