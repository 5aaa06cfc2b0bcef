// The page around the game: its size in the window, the game's files and
// font, the stored user folder, and what shows before the game starts and
// after it ends. Input, sound and full screen are the game's own (platform/web).
"use strict";
(function () {
  var canvas = document.getElementById("canvas");
  var status = document.getElementById("status");
  // Letterboxed 4:3 in the page, whatever its size or orientation.
  function fit() {
    var scale = Math.min(window.innerWidth / 800, window.innerHeight / 600);
    canvas.style.width = Math.floor(800 * scale) + "px";
    canvas.style.height = Math.floor(600 * scale) + "px";
  }
  window.addEventListener("resize", fit);
  fit();

  // The user folder goes to IndexedDB after every save; saves that come while
  // one is being written are written together right after it.
  var syncing = false, again = false;
  function persist() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn("grostan: the settings could not be stored", err);
      Module.grostanSaves = (Module.grostanSaves || 0) + 1;
      if (again) { again = false; persist(); }
    });
  }

  // The font the game's text is drawn with, ready before the game starts.
  var font = new FontFace("GrostanSans", "url(grostan-font.ttf)");
  document.fonts.add(font);
  var fontLoaded = font.load().catch(function (err) { console.warn("grostan: the font could not be loaded", err); });

  // The game's files: one download (sent gzip-compressed, unpacked by the
  // browser), copied piece by piece into the program's memory as it arrives,
  // where the collections are then used in place (mapped, not read). Pieces
  // that come before the program is ready wait in the page.
  var data = { list: null, base: 0, filled: 0, received: 0, early: [], done: false, error: null, changed: null };
  function dataChanged() { if (data.changed) data.changed(); }
  function showProgress() {
    if (Module.grostanRunning) return;
    var share = Math.min(99, Math.floor(data.received * 100 / Math.max(data.list.size, 1)));
    status.textContent = "Загрузка… " + share + "%";
  }
  function copyIn(bytes) {
    HEAPU8.set(bytes, data.base + data.filled);
    data.filled += bytes.length;
  }
  function take(bytes, reused) {
    data.received += bytes.length;
    if (data.received > data.list.size) throw new Error("grostan.data is larger than grostan-files.json says");
    if (data.base) copyIn(bytes);
    else data.early.push(reused ? bytes.slice() : bytes);
    showProgress();
  }
  // Read into one buffer of our own where the browser lets us: the memory a
  // new buffer for every piece would need costs more to touch than to copy.
  async function readAll(body) {
    var reader, buffer = new ArrayBuffer(1 << 20);
    try { reader = body.getReader({ mode: "byob" }); } catch (e) { reader = null; }
    if (!reader) {
      reader = body.getReader();
      for (var part = await reader.read(); !part.done; part = await reader.read()) take(part.value, false);
      return;
    }
    for (;;) {
      var piece = await reader.read(new Uint8Array(buffer));
      if (piece.done) return;
      take(piece.value, true);
      buffer = piece.value.buffer;
    }
  }
  async function download() {
    var list = await fetch("grostan-files.json");
    if (!list.ok) throw new Error("grostan-files.json: HTTP " + list.status);
    data.list = await list.json();
    dataChanged();
    var blob = await fetch("grostan.data");
    if (!blob.ok) throw new Error("grostan.data: HTTP " + blob.status);
    if (blob.body) await readAll(blob.body);
    else take(new Uint8Array(await blob.arrayBuffer()), false);
    if (data.received !== data.list.size) throw new Error("grostan.data is " + data.received + " bytes, not " + data.list.size);
    data.done = true;
  }
  download().catch(function (err) { data.error = err; }).then(dataChanged);

  // Called by the program once its memory exists: room for the whole blob,
  // the pieces so far copied in, and the files named in the memory file
  // system once the rest has come. Resolves when the game can start.
  function loadData() {
    var loaded = new Promise(function (resolve, reject) {
      data.changed = function () {
        if (data.error) return reject(data.error);
        if (!data.list) return;
        if (!data.base) {
          var align = data.list.align || 64;
          var block = _malloc(data.list.size + align);
          if (!block) return reject(new Error("not enough memory for the game's data"));
          data.base = Math.ceil(block / align) * align;
          data.early.forEach(copyIn);
          data.early = [];
        }
        if (!data.done) return;
        data.changed = null;
        data.list.files.forEach(addFile);
        resolve();
      };
      data.changed();
    });
    return Promise.all([loaded, fontLoaded]);
  }
  // A read-only file whose bytes are the blob's, wherever the memory is now
  // (it may grow and move): reading copies from it, mapping it costs nothing.
  function addFile(file) {
    var slash = file.path.lastIndexOf("/");
    FS.mkdirTree(file.path.slice(0, slash));
    var node = FS.createFile(file.path.slice(0, slash), file.path.slice(slash + 1), {}, true, false);
    var start = data.base + file.start, end = start + file.size;
    Object.defineProperty(node, "contents", {
      get: function () { return HEAPU8.subarray(start, end); },
      set: function () { throw new FS.ErrnoError(63); }
    });
    node.usedBytes = file.size;
  }

  window.Module = {
    canvas: canvas,
    // The stored user folder is read from IndexedDB while the program and its
    // data download; the game starts once both are there.
    preRun: [function () {
      FS.mkdir("/user");
      FS.mount(FS.filesystems.IDBFS, {}, "/user");
      Module.addRunDependency("grostan-user-folder");
      FS.syncfs(true, function (err) {
        if (err) console.warn("grostan: the stored files could not be read", err);
        Module.removeRunDependency("grostan-user-folder");
      });
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    grostanPersist: persist,
    grostanLoadData: loadData,
    grostanStarted: function () { status.hidden = true; Module.grostanRunning = true; canvas.focus(); },
    grostanEnded: function () {
      Module.grostanRunning = false;
      canvas.style.visibility = "hidden";
      document.getElementById("ended").hidden = false;
    },
    grostanFailed: function (message) {
      status.hidden = false;
      status.textContent = "Игра не может начаться: " + message;
    }
  };
  document.getElementById("again").addEventListener("click", function () { location.reload(); });
})();
