// Fetches the game's files for the page (grostan-page.js) on a thread of its
// own, so the page's main thread stays free to start the program. The list
// and the data are asked for together; the data is passed on piece by piece
// as it arrives; the
// page copies each piece into the program's memory and gives its buffer back
// to be read into again.
// Messages out: {list}, {piece: ArrayBuffer, offset, length}, {done}, {error}.
// Messages in: {giveBack: ArrayBuffer}.
"use strict";

var kPieceBytes = 1 << 20;
var spare = [];
self.onmessage = function (e) { if (e.data && e.data.giveBack) spare.push(e.data.giveBack); };

async function fetchOk(name) {
  var response = await fetch(name);
  if (!response.ok) throw new Error(name + ": HTTP " + response.status);
  return response;
}

// Every file a whole number of bytes inside the data, at a path of its own.
function listed(list) {
  var whole = function (n) { return Number.isSafeInteger(n) && n >= 0; };
  return list && whole(list.size) && Array.isArray(list.files) && list.files.every(function (f) {
    return f && typeof f.path === "string" && /^\/[^\0]+[^\/]$/.test(f.path) && whole(f.start) && whole(f.size) &&
           f.start + f.size <= list.size;
  });
}

// Into buffers of our own where the browser lets us (fresh memory costs more
// to touch than to copy into); as the browser hands them over where not.
async function passOn(body, size) {
  var byob = null;
  try { byob = body.getReader({ mode: "byob" }); } catch (e) { byob = null; }
  var reader = byob || body.getReader();
  var sent = 0;
  for (;;) {
    var part = await (byob ? byob.read(new Uint8Array(spare.pop() || new ArrayBuffer(kPieceBytes))) : reader.read());
    if (part.done) return sent;
    var bytes = part.value;
    if (sent + bytes.length > size) throw new Error("grostan.data is larger than grostan-files.json says");
    sent += bytes.length;
    postMessage({ piece: bytes.buffer, offset: bytes.byteOffset, length: bytes.length }, [bytes.buffer]);
  }
}

// One download and its list: "grostan" for the game's own files, or a
// language's pictures and texts ("grostan-en"), asked for at once.
async function start(name) {
  var response = fetchOk(name + ".data");
  response.catch(function () {});
  var list = await (await fetchOk(name + "-files.json")).json();
  if (!listed(list)) throw new Error(name + "-files.json is not a list of files inside " + name + ".data");
  return { name: name, list: list, response: response };
}

async function send(download) {
  var sent = await passOn((await download.response).body, download.list.size);
  if (sent !== download.list.size)
    throw new Error(download.name + ".data is " + sent + " bytes, not " + download.list.size);
}

(async function () {
  try {
    // The page's language (grostan-page.js); Russian is in the game's own files.
    var language = new URLSearchParams(self.location.search).get("lang");
    var game = start("grostan");
    var translation = /^[a-z]{2}$/.test(language || "") && language !== "ru" ? start("grostan-" + language) : null;
    if (translation) translation.catch(function () {});
    var first = await game, second = translation ? await translation : null;
    // The language's files follow the game's, on the next aligned byte: one
    // list, one block of memory.
    var align = first.list.align || 64, gap = second ? (align - first.list.size % align) % align : 0;
    var list = { size: first.list.size, align: align, files: first.list.files.slice() };
    if (second) {
      second.list.files.forEach(function (f) {
        list.files.push({ path: f.path, start: first.list.size + gap + f.start, size: f.size });
      });
      list.size += gap + second.list.size;
    }
    postMessage({ list: list });
    await send(first);
    if (second) {
      if (gap) {
        var zeros = new ArrayBuffer(gap);
        postMessage({ piece: zeros, offset: 0, length: gap }, [zeros]);
      }
      await send(second);
    }
    postMessage({ done: true });
  } catch (err) {
    postMessage({ error: String((err && err.message) || err) });
  }
})();
