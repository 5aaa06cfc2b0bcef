// The page around the game: its size in the window, the stored user folder,
// and what shows before the game starts and after it ends. Input, sound and
// full screen are the game's own (platform/web).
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
    grostanStarted: function () { status.hidden = true; Module.grostanRunning = true; canvas.focus(); },
    grostanEnded: function () {
      Module.grostanRunning = false;
      canvas.style.visibility = "hidden";
      document.getElementById("ended").hidden = false;
    },
    grostanFailed: function (message) {
      status.hidden = false;
      status.textContent = "Игра не может начаться: " + message;
    },
    setStatus: function (text) { if (text && !Module.grostanRunning) status.textContent = text; }
  };
  document.getElementById("again").addEventListener("click", function () { location.reload(); });
})();
