// The page around the game: its size in the window, sound on the first touch,
// the stored user folder, and what shows before the game starts and after it ends.
"use strict";
(function () {
  var canvas = document.getElementById("canvas");
  var status = document.getElementById("status");
  // The right button belongs to the game, not to the page's menu.
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });

  // Letterboxed 4:3 in the page, whatever its size or orientation.
  function fit() {
    var scale = Math.min(window.innerWidth / 800, window.innerHeight / 600);
    canvas.style.width = Math.floor(800 * scale) + "px";
    canvas.style.height = Math.floor(600 * scale) + "px";
  }
  window.addEventListener("resize", fit);
  fit();

  // Browsers start sound only after the player has touched the page.
  function resumeAudio() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
  }
  ["pointerdown", "keydown", "touchend"].forEach(function (type) {
    window.addEventListener(type, resumeAudio, true);
  });

  // A hidden tab is a window the player has left, as when it loses focus: the
  // game pauses, and resumes once the page has the focus again.
  document.addEventListener("visibilitychange", function () {
    if (document.hidden) window.dispatchEvent(new FocusEvent("blur"));
    else if (document.hasFocus()) window.dispatchEvent(new FocusEvent("focus"));
  });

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
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    grostanPersist: persist,
    grostanStarted: function () { status.hidden = true; Module.grostanRunning = true; canvas.focus(); },
    grostanEnded: function () {
      Module.grostanRunning = false;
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
