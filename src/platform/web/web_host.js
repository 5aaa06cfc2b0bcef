// The web host's side in the page: every call web_host.cpp makes into the
// browser, linked into the program with emscripten's --js-library. The
// page's DOM events are queued for the host (web_events.h names their kinds
// and lays out their records), frames go to the canvas, a text field lies
// over the game's own while it edits a text, the canvas draws the game's
// text, and Web Audio plays what the game's mixer renders.
//
// The state is one object, Module.grostanHost (the page's tests read it too);
// the listeners are installed by the helpers of GrostanWeb, one for each kind
// of input, so a new kind of input is one more helper called from install.
//
// Written for Debian 12's emscripten (3.1.6): its mergeInto, helpers as `$`
// entries named in each call's __deps, lines that start with '#' read as its
// preprocessor's.

mergeInto(LibraryManager.library, {
  $GrostanWeb: {
    // Keys are named by their USB HID usage, as SDL names them on the
    // desktop, so the same table makes virtual keys.
    usages: function () {
      var usage = {
        Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46, BracketLeft: 47,
        BracketRight: 48, Backslash: 49, Semicolon: 51, Quote: 52, Backquote: 53, Comma: 54, Period: 55,
        Slash: 56, CapsLock: 57, PrintScreen: 70, ScrollLock: 71, Pause: 72, Insert: 73, Home: 74, PageUp: 75,
        Delete: 76, End: 77, PageDown: 78, ArrowRight: 79, ArrowLeft: 80, ArrowDown: 81, ArrowUp: 82,
        NumLock: 83, NumpadDivide: 84, NumpadMultiply: 85, NumpadSubtract: 86, NumpadAdd: 87, NumpadEnter: 88,
        Numpad0: 98, NumpadDecimal: 99, IntlBackslash: 100, ContextMenu: 101, ControlLeft: 224,
        ShiftLeft: 225, AltLeft: 226, MetaLeft: 227, ControlRight: 228, ShiftRight: 229, AltRight: 230,
        MetaRight: 231
      };
      for (var i = 0; i < 26; i++) usage["Key" + String.fromCharCode(65 + i)] = 4 + i;
      for (var i = 1; i <= 9; i++) { usage["Digit" + i] = 29 + i; usage["Numpad" + i] = 88 + i; }
      usage.Digit0 = 39;
      for (var i = 1; i <= 12; i++) usage["F" + i] = 57 + i;
      return usage;
    },

    modifiers: function (e) { return (e.shiftKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.ctrlKey ? 4 : 0); },

    // The kinds by name, numbered in the order web_events.h lists them. Every
    // helper calls them K: the build's check (check_web_events.cmake) finds
    // them by that name.
    kinds: function (names) {
      var kind = {};
      names.trim().split(" ").forEach(function (name, i) { kind[name] = i; });
      return kind;
    },

    // Queues one record (WebEventRecord); a kind the host does not list is
    // a fault of this file, and says so at once.
    push: function (h, kind, button, x, y, code, modifiers) {
      if (typeof kind !== "number") throw new Error("grostan: an event kind web_events.h does not list");
      if (h.events.length < 4096) h.events.push([kind, button, x, y, code, modifiers, h.buttons, h.numLock ? 1 : 0]);
    },

    // Where the event is on the game's surface, whatever the canvas's size.
    at: function (h, e) {
      var r = h.canvas.getBoundingClientRect();
      var x = Math.floor((e.clientX - r.left) * h.width / Math.max(r.width, 1));
      var y = Math.floor((e.clientY - r.top) * h.height / Math.max(r.height, 1));
      h.pointer = [x, y];
      return h.pointer;
    },

    // The field the player types into while the game edits a text: a real
    // input over the game's own drawing of it, invisible, so that a phone
    // shows its keyboard and an input method has a place to write. It always
    // holds one character, so that a virtual keyboard's delete has something
    // to remove and is seen; what else it gets is taken out as typed text.
    makeTextField: function (h) {
      var K = h.kind, canvas = h.canvas;
      var kKeep = "\u00a0";
      var style = document.createElement("style");
      style.textContent = "#grostan-text::selection { background: transparent; color: transparent; }";
      document.head.appendChild(style);
      var input = document.createElement("input");
      input.type = "text";
      input.id = "grostan-text";
      ["autocomplete", "autocorrect", "autocapitalize"].forEach(function (a) { input.setAttribute(a, "off"); });
      input.spellcheck = false;
      input.setAttribute("enterkeyhint", "done");
      input.setAttribute("aria-label", "\u0418\u043c\u044f");
      // 16 px at least, or iOS zooms the page on focus.
      input.style.cssText = "position: fixed; display: none; box-sizing: border-box; margin: 0; padding: 0; border: 0; " +
          "outline: none; background: transparent; color: transparent; -webkit-text-fill-color: transparent; " +
          "caret-color: transparent; font-size: 16px; z-index: 1;";
      input.value = kKeep;
      document.body.appendChild(input);
      h.text = {input: input, field: null, composing: false};
      function placeText() {
        var f = h.text.field;
        if (!f) return;
        var r = canvas.getBoundingClientRect(), sx = r.width / h.width, sy = r.height / h.height, s = input.style;
        s.left = (r.left + f[0] * sx) + "px";
        s.top = (r.top + f[1] * sy) + "px";
        s.width = ((f[2] - f[0]) * sx) + "px";
        s.height = ((f[3] - f[1]) * sy) + "px";
      }
      function caretToEnd() {
        try { input.setSelectionRange(input.value.length, input.value.length); } catch (err) {}
      }
      function resetText() {
        input.value = kKeep;
        caretToEnd();
      }
      function takeText() {
        var v = input.value;
        if (v === kKeep) return;
        Array.from(v).forEach(function (c) { if (c !== kKeep) GrostanWeb.push(h, K.Typed, 0, 0, 0, c.codePointAt(0), 0); });
        resetText();
      }
      h.placeText = placeText;
      h.resetText = resetText;
      window.addEventListener("resize", placeText);
      if (window.ResizeObserver) new ResizeObserver(placeText).observe(canvas);
      input.addEventListener("compositionstart", function () { h.text.composing = true; });
      // The composed text counts once, when the input method commits it.
      input.addEventListener("compositionend", function () {
        h.text.composing = false;
        takeText();
      });
      input.addEventListener("input", function (e) {
        if (h.text.composing || e.isComposing) return;
        if ((e.inputType || "").indexOf("delete") === 0) {
          GrostanWeb.push(h, K.Key, 0, 0, 0, h.usage.Backspace, 0);
          resetText();
          return;
        }
        takeText();
      });
      // A tap inside the field must not put the caret before the kept character.
      ["focus", "pointerup"].forEach(function (type) { input.addEventListener(type, caretToEnd); });
    },

    listenKeys: function (h) {
      var K = h.kind;
      // Keys the browser keeps: reload, full screen, developer tools, and its
      // own shortcuts with Ctrl or Cmd. The game still hears them. Backspace in
      // the text field is the game's alone: the browser's own would delete a
      // second time through an input event.
      function browserKey(e) {
        if (e.target === h.text.input && e.code === "Backspace") return false;
        return e.ctrlKey || e.metaKey || e.code === "F5" || e.code === "F11" || e.code === "F12";
      }
      window.addEventListener("keydown", function (e) {
        // An input method or a virtual keyboard at work: its text comes
        // through the text field's input and composition events.
        if (e.isComposing || e.keyCode === 229 || e.key === "Unidentified") return;
        h.numLock = e.getModifierState && e.getModifierState("NumLock");
        var modifiers = GrostanWeb.modifiers(e);
        GrostanWeb.push(h, K.Key, 0, 0, 0, h.usage[e.code] || 0, modifiers);
        var chars = Array.from(e.key || "");
        if (chars.length === 1 && !e.ctrlKey && !e.metaKey && !e.isComposing)
          GrostanWeb.push(h, K.Typed, 0, 0, 0, chars[0].codePointAt(0), modifiers);
        if (!browserKey(e)) e.preventDefault();
      }, true);
    },

    listenPointer: function (h) {
      var K = h.kind, canvas = h.canvas;
      // The buttons map as the game numbers them: 0 left, 1 right, 2 middle.
      var buttonOf = [0, 2, 1];
      canvas.addEventListener("pointerdown", function (e) {
        if (e.button > 2) return;
        var p = GrostanWeb.at(h, e);
        h.buttons = e.buttons;
        // A tap on a touch screen lands where it is: the sight moves there first.
        GrostanWeb.push(h, K.Move, 0, p[0], p[1], 0, GrostanWeb.modifiers(e));
        GrostanWeb.push(h, K.Press, buttonOf[e.button], p[0], p[1], 0, GrostanWeb.modifiers(e));
        try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
        // While a text is edited the keyboard stays with its field.
        if (!h.text.field) canvas.focus();
        e.preventDefault();
      });
      canvas.addEventListener("mousedown", function (e) { if (h.text.field) e.preventDefault(); });
      window.addEventListener("pointerup", function (e) {
        if (e.button > 2) return;
        var p = GrostanWeb.at(h, e);
        h.buttons = e.buttons;
        GrostanWeb.push(h, K.Release, buttonOf[e.button], p[0], p[1], 0, GrostanWeb.modifiers(e));
      });
      window.addEventListener("pointermove", function (e) {
        var p = GrostanWeb.at(h, e);
        h.buttons = e.buttons;
        GrostanWeb.push(h, K.Move, 0, p[0], p[1], 0, GrostanWeb.modifiers(e));
      });
      canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
    },

    // A hidden tab or a page without the focus is a window the player has
    // left: the game pauses as on a desktop.
    listenFocus: function (h) {
      var K = h.kind;
      window.addEventListener("blur", function () { GrostanWeb.push(h, K.FocusLost, 0, 0, 0, 0, 0); });
      window.addEventListener("focus", function () { GrostanWeb.push(h, K.FocusBack, 0, 0, 0, 0, 0); });
      document.addEventListener("visibilitychange", function () {
        if (document.hidden) GrostanWeb.push(h, K.FocusLost, 0, 0, 0, 0, 0);
        else if (document.hasFocus()) GrostanWeb.push(h, K.FocusBack, 0, 0, 0, 0, 0);
      });
    },

    // What the game asked of the full screen. A request the browser refused
    // (no key or click came first, as when the stored setting asks for it at
    // start) is made again at the player's next touch.
    listenFullScreen: function (h) {
      var K = h.kind;
      h.fullScreenWanted = false;
      h.fullScreenRefused = false;
      h.applyFullScreen = function () {
        try {
          var el = document.documentElement;
          if (h.fullScreenWanted && !document.fullscreenElement && el.requestFullscreen) {
            el.requestFullscreen().then(function () {
              h.fullScreenRefused = false;
              if (!h.fullScreenWanted) document.exitFullscreen().catch(function () {});
            }, function () { h.fullScreenRefused = h.fullScreenWanted; });
          } else if (!h.fullScreenWanted && document.fullscreenElement) {
            document.exitFullscreen().catch(function () {});
          }
        } catch (err) {
        }
      };
      // The browser ended a full screen the game wanted (its Esc, its own
      // controls): the game goes to the window as if the player had chosen it.
      document.addEventListener("fullscreenchange", function () {
        if (!document.fullscreenElement && h.fullScreenWanted) {
          h.fullScreenWanted = false;
          GrostanWeb.push(h, K.FullScreenLeft, 0, 0, 0, 0, 0);
        }
        h.placeText();
      });
    },

    // Browsers start sound, and grant a full screen, only after the player
    // has touched the page.
    listenFirstTouch: function (h) {
      function resume() {
        if (h.fullScreenRefused && h.fullScreenWanted && !document.fullscreenElement) {
          h.fullScreenRefused = false;
          h.applyFullScreen();
        }
        if (h.startAudio) h.startAudio();
        var a = h.audio;
        if (a && a.ctx && a.ctx.state === "suspended") a.ctx.resume();
      }
      ["pointerdown", "keydown", "touchend"].forEach(function (type) { window.addEventListener(type, resume, true); });
    }
  },

  grostan_web_install__deps: ["$GrostanWeb"],
  grostan_web_install: function (width, height, kindNames) {
    var canvas = Module.canvas || document.getElementById("canvas");
    var h = {
      canvas: canvas,
      ctx: canvas.getContext("2d", {alpha: false}),
      events: [],
      pointer: null,
      buttons: 0,
      width: width,
      height: height,
      kind: GrostanWeb.kinds(UTF8ToString(kindNames)),
      usage: GrostanWeb.usages()
    };
    Module.grostanHost = h;
    GrostanWeb.makeTextField(h);
    GrostanWeb.listenKeys(h);
    GrostanWeb.listenPointer(h);
    GrostanWeb.listenFocus(h);
    GrostanWeb.listenFullScreen(h);
    GrostanWeb.listenFirstTouch(h);
  },

  // The oldest queued event into `out` (a WebEventRecord); 0 when none waits.
  grostan_web_next_event: function (out) {
    var e = Module.grostanHost.events.shift();
    if (!e) return 0;
    for (var i = 0; i < 8; i++) HEAP32[(out >> 2) + i] = e[i];
    return 1;
  },

  grostan_web_pointer: function (out) {
    var p = Module.grostanHost.pointer;
    if (!p) return 0;
    HEAP32[out >> 2] = p[0];
    HEAP32[(out >> 2) + 1] = p[1];
    return 1;
  },

  grostan_web_present: function (rgba, width, height) {
    var h = Module.grostanHost;
    if (!h.image) h.image = h.ctx.createImageData(width, height);
    h.image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    h.ctx.putImageData(h.image, 0, 0);
    // Making the audio context holds the page up for a moment (a third of a
    // second in headless Chromium): it waits until this frame is on screen.
    if (h.startAudio && !h.audioQueued) {
      h.audioQueued = true;
      requestAnimationFrame(function () { setTimeout(function () { if (h.startAudio) h.startAudio(); }, 0); });
    }
  },

  grostan_web_set_title: function (utf8) { document.title = UTF8ToString(utf8); },

  grostan_web_set_cursor: function (arrow) { Module.grostanHost.canvas.style.cursor = arrow ? "default" : "none"; },

  grostan_web_hidden: function () { return document.hidden ? 1 : 0; },

  // The request is answered later, and only after a key or a click; a refused
  // one leaves the page as it was until the player's next touch.
  grostan_web_full_screen: function (on) {
    var h = Module.grostanHost;
    h.fullScreenWanted = !!on;
    h.fullScreenRefused = false;
    h.applyFullScreen();
  },

  // The text field over the game's field while it is edited; the keyboard goes
  // back to the canvas when editing ends.
  grostan_web_edit_text: function (on, left, top, right, bottom) {
    var h = Module.grostanHost, t = h.text;
    if (on) {
      t.field = [left, top, right, bottom];
      t.input.style.cursor = h.canvas.style.cursor;
      t.input.style.display = "block";
      h.placeText();
      h.resetText();
      // Browsers that want a tap first show their keyboard when the field is tapped.
      try { t.input.focus({preventScroll: true}); } catch (e) {}
    } else {
      t.field = null;
      t.composing = false;
      if (document.activeElement === t.input) t.input.blur();
      t.input.style.display = "none";
      try { h.canvas.focus({preventScroll: true}); } catch (e) {}
    }
  },

  grostan_web_wake_lock: function (hold) {
    var h = Module.grostanHost;
    if (!hold) {
      if (h.wakeLock) h.wakeLock.then(function (l) { if (l) l.release(); });
      h.wakeLock = null;
    } else if (!h.wakeLock && navigator.wakeLock) {
      h.wakeLock = navigator.wakeLock.request("screen").catch(function () { return null; });
    }
  },

  // Width, height and ascent into `out`, in pixels of a 96-dpi screen, as the
  // desktop's fonts are sized.
  grostan_web_measure: function (utf8, px, out) {
    var h = Module.grostanHost;
    if (!h.textCtx) h.textCtx = document.createElement("canvas").getContext("2d", {willReadFrequently: true});
    var c = h.textCtx;
    c.font = px + "px GrostanSans, DejaVu Sans, sans-serif";
    var m = c.measureText(UTF8ToString(utf8));
    HEAP32[out >> 2] = Math.ceil(m.width);
    HEAP32[(out >> 2) + 1] = Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
    HEAP32[(out >> 2) + 2] = Math.ceil(m.fontBoundingBoxAscent);
  },

  // White text on nothing; its coverage goes to `alpha`, one byte a pixel.
  grostan_web_text_coverage: function (utf8, px, ascent, alpha, width, height) {
    var c = Module.grostanHost.textCtx;
    if (c.canvas.width < width) c.canvas.width = width;
    if (c.canvas.height < height) c.canvas.height = height;
    c.clearRect(0, 0, width, height);
    c.font = px + "px GrostanSans, DejaVu Sans, sans-serif";
    c.fillStyle = "#fff";
    c.textBaseline = "alphabetic";
    c.fillText(UTF8ToString(utf8), 0, ascent);
    var d = c.getImageData(0, 0, width, height).data;
    for (var i = 0, n = width * height; i < n; i++) HEAPU8[alpha + i] = d[i * 4 + 3];
  },

  grostan_web_failed: function (utf8) {
    if (Module.grostanFailed) Module.grostanFailed(UTF8ToString(utf8));
  },

  // Blocks of `frames` pulled from grostan_render_audio into a script node. False
  // when the page has no Web Audio. Starting a context takes the browser a
  // while, and no sound may play before the player's first touch anyway: it is
  // made right after the first frame is on the page, or at that first touch if
  // sooner. A browser that will not play at the mixer's rate leaves the game silent.
  grostan_web_open_audio__deps: ["malloc"],
  grostan_web_open_audio: function (rate, frames) {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return 0;
    var h = Module.grostanHost;
    var a = {ctx: null, node: null, buf: _malloc(frames * 4), soundBlocks: 0, state: "starting"};
    h.audio = a;
    h.startAudio = function () {
      h.startAudio = null;
      if (h.audio !== a || a.started) return;
      a.started = true;
      var ctx;
      try { ctx = new AC({sampleRate: rate, latencyHint: "interactive"}); } catch (e) { a.state = "none"; return; }
      if (ctx.sampleRate !== rate) { ctx.close(); a.state = "none"; return; }
      var node = ctx.createScriptProcessor(frames, 0, 2);
      node.onaudioprocess = function (ev) {
        _grostan_render_audio(a.buf, frames);
        var left = ev.outputBuffer.getChannelData(0), right = ev.outputBuffer.getChannelData(1);
        var s = a.buf >> 1;
        for (var i = 0; i < frames; i++) {
          left[i] = HEAP16[s + 2 * i] / 32768;
          right[i] = HEAP16[s + 2 * i + 1] / 32768;
        }
        // For the page's tests: blocks that carried sound.
        if (left[0] !== 0 || left[frames >> 1] !== 0) a.soundBlocks++;
      };
      node.connect(ctx.destination);
      a.ctx = ctx;
      a.node = node;
    };
    return 1;
  },

  grostan_web_close_audio__deps: ["free"],
  grostan_web_close_audio: function () {
    var h = Module.grostanHost;
    var a = h.audio;
    if (!a) return;
    h.audio = null;
    h.startAudio = null;
    if (a.node) {
      a.node.onaudioprocess = null;
      a.node.disconnect();
      a.ctx.close();
    }
    _free(a.buf);
  }
});
