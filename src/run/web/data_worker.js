// Fetches the game's files for the page (grostan-page.js) on a thread of its
// own, so the page's main thread stays free to start the program meanwhile.
// The list comes first: the data is then read straight into one buffer of
// its size, which is handed over whole at the end.
// Messages: {list}, {received} now and then, {data: ArrayBuffer}, {error}.
"use strict";

async function fetchOk(name) {
  var response = await fetch(name);
  if (!response.ok) throw new Error(name + ": HTTP " + response.status);
  return response;
}

// Straight into one buffer of the listed size where the browser lets us
// read into our own memory (the reads hand the buffer back and forth);
// piece by piece into it where not.
async function readAll(body, size) {
  var buffer = new ArrayBuffer(size), filled = 0, reported = 0;
  var byob = null;
  try { byob = body.getReader({ mode: "byob" }); } catch (e) { byob = null; }
  var reader = byob || body.getReader();
  for (;;) {
    var direct = byob && filled < size;
    // Once full, one byte more would already be too much.
    var part = await (byob ? byob.read(direct ? new Uint8Array(buffer, filled) : new Uint8Array(1)) : reader.read());
    if (part.done) return { buffer: buffer, filled: filled };
    if (direct) {
      buffer = part.value.buffer;
    } else {
      if (filled + part.value.length > size) throw new Error("grostan.data is larger than grostan-files.json says");
      new Uint8Array(buffer, filled, part.value.length).set(part.value);
    }
    filled += part.value.length;
    if (filled - reported >= 1 << 20) { reported = filled; postMessage({ received: filled }); }
  }
}

// Every file a whole number of bytes inside the data, at a path of its own.
function listed(list) {
  var whole = function (n) { return Number.isSafeInteger(n) && n >= 0; };
  return list && whole(list.size) && Array.isArray(list.files) && list.files.every(function (f) {
    return f && typeof f.path === "string" && /^\/[^\0]+[^\/]$/.test(f.path) && whole(f.start) && whole(f.size) &&
           f.start + f.size <= list.size;
  });
}

(async function () {
  try {
    var list = await (await fetchOk("grostan-files.json")).json();
    if (!listed(list)) throw new Error("grostan-files.json is not a list of files inside grostan.data");
    postMessage({ list: list });
    var response = await fetchOk("grostan.data");
    var got = await readAll(response.body, list.size);
    if (got.filled !== list.size) throw new Error("grostan.data is " + got.filled + " bytes, not " + list.size);
    postMessage({ data: got.buffer }, [got.buffer]);
  } catch (err) {
    postMessage({ error: String((err && err.message) || err) });
  }
})();
