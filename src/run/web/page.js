// The page around the game: its size in the window, the game's files and
// font, the stored user folder, and what shows before the game starts and
// after it ends. Input, sound and full screen are the game's own (platform/web).
"use strict";
(function () {
  var canvas = document.getElementById("canvas");
  var status = document.getElementById("status");

  // The interface's language: ?lang= first, then the browser's languages in
  // its order; Russian, the game's own, when none is one we have. The program
  // asks the page for it (platform/system/web/language.cpp), and the data's
  // worker fetches that language's pictures only. A small link switches.
  var kWords = {
    ru: { title: "Гростан", loading: "Загрузка…", failed: "Игра не может начаться: ", closed: "Игра закрыта.",
          again: "Играть снова", other: "en", otherName: "English", stuck: "Не удаётся загрузить игру: ",
          loaded: "Загружено", of: "из", megabytes: "МБ", retry: "Повторить", retrying: "новая попытка" },
    en: { title: "Grostan", loading: "Loading…", failed: "The game cannot start: ", closed: "The game has closed.",
          again: "Play again", other: "ru", otherName: "Русский", stuck: "The game cannot be loaded: ",
          loaded: "Loaded", of: "of", megabytes: "MB", retry: "Try again", retrying: "trying again" }
  };
  function chooseLanguage() {
    var wanted = [new URLSearchParams(location.search).get("lang") || ""];
    wanted = wanted.concat(navigator.languages || [navigator.language || ""]);
    for (var i = 0; i < wanted.length; i++) {
      var code = String(wanted[i]).toLowerCase().split(/[-_]/)[0];
      if (kWords.hasOwnProperty(code)) return code;
    }
    return "ru";
  }
  var language = chooseLanguage();
  var words = kWords[language];
  document.documentElement.lang = language;
  document.title = words.title;
  status.textContent = words.loading;
  document.getElementById("closed").textContent = words.closed;
  document.getElementById("again").textContent = words.again;
  document.getElementById("retry").textContent = words.retry;
  var switcher = document.getElementById("language");
  switcher.textContent = words.otherName;
  switcher.lang = words.other;
  switcher.href = "?lang=" + words.other;
  // Letterboxed 4:3 in the page, whatever its size or orientation.
  function fit() {
    var scale = Math.min(window.innerWidth / 800, window.innerHeight / 600);
    canvas.style.width = Math.floor(800 * scale) + "px";
    canvas.style.height = Math.floor(600 * scale) + "px";
  }
  window.addEventListener("resize", fit);
  fit();

  // The page reaches the program only through what it exports on Module
  // (HEAPU8, _malloc, FS, the run dependencies: src/run/CMakeLists.txt). What
  // depends on the insides of emscripten 3.1.6 (Debian 12's) is here alone:
  // its memory file system (MEMFS) keeps a file's bytes in node.contents and
  // its size in node.usedBytes, and its EPERM is 63. None of that is a public
  // interface; under another emscripten the page says so instead of showing a
  // broken game. The program then maps such a file in place: MEMFS answers a
  // shared mapping of bytes already in the program's memory with their own
  // address (platform/system/posix/mapped_file.cpp).
  function mapIntoMemory(node, start, end) {
    if (!("contents" in node) || !("usedBytes" in node))
      throw new Error("файловая система этой сборки emscripten не та, для которой написан grostan-page.js (3.1.6)");
    Object.defineProperty(node, "contents", {
      get: function () { return Module.HEAPU8.subarray(start, end); },
      set: function () { throw new Module.FS.ErrnoError(63); }
    });
    node.usedBytes = end - start;
  }

  // The user folder goes to IndexedDB after every save, and again when the
  // page is hidden or left (a save whose copy failed is tried once more);
  // saves that come while one is being written are written together right
  // after it. The copy takes a moment: a tab closed within it loses that one
  // save, never an earlier one. Until the stored folder has been read, the
  // one in memory is empty and must not be written over it.
  var syncing = false, again = false, storedFolderRead = false;
  function persist() {
    if (syncing) { again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn("grostan: the settings could not be stored", err);
      Module.grostanSaves = (Module.grostanSaves || 0) + 1;
      if (again) { again = false; persist(); }
    });
  }
  function persistRead() { if (storedFolderRead) persist(); }
  window.addEventListener("pagehide", persistRead);
  document.addEventListener("visibilitychange", function () { if (document.hidden) persistRead(); });

  // The font the game's text is drawn with, ready before the game starts.
  var font = new FontFace("GrostanSans", "url(grostan-font.ttf)");
  document.fonts.add(font);
  var fontLoaded = font.load().catch(function (err) { console.warn("grostan: the font could not be loaded", err); });

  // The game's files: a list and one download (sent gzip-compressed and
  // unpacked by the browser), fetched by a worker thread while this one
  // starts the program. Each piece is copied into the program's memory as it
  // comes, once the program is there; the collections are then used in place
  // (mapped, not read).
  var data = { list: null, pieces: [], base: 0, received: 0, done: false, error: null, changed: null };
  var fetcher = null;
  function dataChanged() { if (data.changed) data.changed(); }
  // Progress always moves, or says why it does not (the worker's words).
  function showProgress(why) {
    if (Module.grostanRunning || data.error) return;
    var share = data.list ? Math.min(99, Math.floor(data.received * 100 / Math.max(data.list.size, 1))) : 0;
    status.textContent = words.loading + " " + share + "%" + (why ? " — " + why : "");
  }
  var megabytes = function (n) { return (n / 1e6).toFixed(1).replace(".", language === "ru" ? "," : "."); };
  // Given up for now: what has arrived stays, and the button goes on from it.
  var stuck = document.getElementById("stuck");
  function showStuck(why) {
    var total = data.list ? " " + words.loaded + " " + megabytes(data.received) + " " + words.of + " " +
                            megabytes(data.list.size) + " " + words.megabytes + "." : "";
    document.getElementById("stuck-text").textContent = words.stuck + why + "." + total;
    status.hidden = true;
    stuck.hidden = false;
  }
  document.getElementById("retry").addEventListener("click", function () {
    stuck.hidden = true;
    status.hidden = false;
    showProgress(words.retrying);
    fetcher.postMessage({ retry: true });
  });
  function copyPieces() {
    while (data.base && data.pieces.length) {
      var p = data.pieces.shift();
      Module.HEAPU8.set(new Uint8Array(p.piece, p.offset, p.length), data.base + p.at);
      fetcher.postMessage({ giveBack: p.piece }, [p.piece]);
    }
  }
  try {
    fetcher = new Worker("grostan-data-worker.js?lang=" + language);
    fetcher.onmessage = function (e) {
      var m = e.data;
      if (m.list) data.list = m.list;
      if (m.restart !== undefined) {
        // The server sent a whole file again: it starts over at that file's
        // first byte (pieces already there are written over as they come).
        data.received = m.restart;
      }
      if (m.piece) { data.pieces.push(m); data.received += m.length; }
      if (m.done) data.done = true;
      if (m.error) data.error = new Error(m.error);
      if (m.stuck) showStuck(m.stuck);
      else showProgress(m.waiting);
      dataChanged();
    };
    fetcher.onerror = function (e) {
      data.error = new Error("grostan-data-worker.js: " + (e.message || "не запустился"));
      dataChanged();
    };
  } catch (err) {
    data.error = err;
  }

  // Called by the program once its memory exists. Resolves when the files
  // are in it and named in the memory file system, and the font is ready.
  function loadData() {
    var loaded = new Promise(function (resolve, reject) {
      data.changed = function () {
        if (data.error) return reject(data.error);
        if (!data.list) return;
        if (!data.base) {
          var align = data.list.align || 64;
          var block = Module._malloc(data.list.size + align);
          if (!block) return reject(new Error("не хватает памяти для данных игры"));
          data.base = Math.ceil(block / align) * align;
        }
        copyPieces();
        if (!data.done) return;
        data.changed = null;
        fetcher.terminate();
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
    var FS = Module.FS, slash = file.path.lastIndexOf("/");
    FS.mkdirTree(file.path.slice(0, slash));
    var node = FS.createFile(file.path.slice(0, slash), file.path.slice(slash + 1), {}, true, false);
    mapIntoMemory(node, data.base + file.start, data.base + file.start + file.size);
  }

  window.Module = {
    canvas: canvas,
    // The stored user folder is read from IndexedDB while the program and its
    // data download; the game starts once both are there.
    preRun: [function () {
      var FS = Module.FS;
      FS.mkdir("/user");
      FS.mount(FS.filesystems.IDBFS, {}, "/user");
      Module.addRunDependency("grostan-user-folder");
      FS.syncfs(true, function (err) {
        if (err) console.warn("grostan: the stored files could not be read", err);
        else storedFolderRead = true;
        Module.removeRunDependency("grostan-user-folder");
      });
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    grostanPersist: persist,
    grostanLoadData: loadData,
    grostanLanguage: language,
    grostanStarted: function () {
      status.hidden = true;
      switcher.hidden = true;  // the game's own screens from here on
      Module.grostanRunning = true;
      canvas.focus();
      keepForOffline();
    },
    grostanEnded: function () {
      Module.grostanRunning = false;
      canvas.style.visibility = "hidden";
      document.getElementById("ended").hidden = false;
    },
    // The program could not go on; before it starts, most often a browser
    // too old for the WebAssembly features the game is built with.
    onAbort: function (what) {
      Module.grostanFailed("программа остановилась (" + what + ")");
    },
    grostanFailed: function (message) {
      stuck.hidden = true;
      status.hidden = false;
      status.textContent = words.failed + message;
    }
  };
  document.getElementById("again").addEventListener("click", function () { location.reload(); });

  // The files kept for a start without the network (grostan-sw.js): the
  // worker is registered once the game runs, so a first visit's download has
  // the link to itself. A build the worker fetched in the background since
  // the last start takes over now, and the page starts again with it.
  function keepForOffline() {
    if (!("serviceWorker" in navigator)) return;
    // Registering again asks for a newer build; offline that fails, and the kept one stays.
    navigator.serviceWorker.register("grostan-sw.js").catch(function (err) {
      if (!navigator.serviceWorker.controller)
        console.warn("grostan: the game cannot be kept for a start without the network", err);
    });
  }
  if ("serviceWorker" in navigator && navigator.serviceWorker.controller) {
    navigator.serviceWorker.getRegistration().then(function (registration) {
      if (!registration || !registration.waiting) return;
      navigator.serviceWorker.addEventListener("controllerchange", function () { location.reload(); });
      registration.waiting.postMessage("take-over");
    });
  }
})();
