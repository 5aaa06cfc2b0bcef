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

(async function () {
  try {
    // Both asked for at once: the list is small and comes first.
    var response = fetchOk("grostan.data");
    response.catch(function () {});
    var list = await (await fetchOk("grostan-files.json")).json();
    if (!listed(list)) throw new Error("grostan-files.json is not a list of files inside grostan.data");
    postMessage({ list: list });
    var sent = await passOn((await response).body, list.size);
    if (sent !== list.size) throw new Error("grostan.data is " + sent + " bytes, not " + list.size);
    postMessage({ done: true });
  } catch (err) {
    postMessage({ error: String((err && err.message) || err) });
  }
})();
