// The web host's side in the page: every call web_host.cpp makes into the
// browser, linked into the program with emscripten's --js-library. The
// page's DOM events are queued for the host (web_events.h names their kinds
// and lays out their records), frames go to the canvas, a text field lies
// over the game's own while it edits a text, the canvas draws the game's
// text, Web Audio plays what the game's mixer renders, and a player by touch
// gets controls of the page's own for the keys a phone lacks.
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

    // Bit 8 marks a finger (web_events.h): the game then lets a tap reach the
    // button it nearly covers and names its touch controls.
    modifiers: function (e) {
      return (e.shiftKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.ctrlKey ? 4 : 0) | (e.pointerType === "touch" ? 8 : 0);
    },
    kTouch: 8,

    // Whether the player plays by touch: the last pointer that pressed or
    // moved was a finger. The page's touch controls show only then, so a
    // mouse on a tablet meets the desktop's page.
    notePointer: function (h, e) {
      var touch = e.pointerType === "touch";
      if (touch) h.touchSeen = true;
      if (touch === h.touch) return;
      h.touch = touch;
      h.layout();
    },

    // A phone, or a tablet held upright, as the browser describes it before
    // any touch: for the hint to turn it.
    touchScreen: function (h) {
      return h.touchSeen || (window.matchMedia && window.matchMedia("(pointer: coarse)").matches);
    },

    addStyle: function (css) {
      var style = document.createElement("style");
      style.textContent = css;
      document.head.appendChild(style);
    },

    // Calls `place` whenever the canvas may have moved or changed size.
    followCanvas: function (h, place) {
      h.placers.push(place);
      if (h.placers.length > 1) return;
      var all = function () { h.placers.forEach(function (f) { f(); }); };
      h.layout = all;
      window.addEventListener("resize", all);
      if (window.ResizeObserver) new ResizeObserver(all).observe(h.canvas);
    },

    // A button of the page's own, beside the canvas or over a corner of it,
    // that gives the game a key. It takes the press itself, so the canvas
    // sees no tap and the text field keeps the focus (and a phone its
    // keyboard).
    touchButton: function (h, label, press) {
      var b = document.createElement("button");
      b.type = "button";
      b.className = "grostan-touch";
      b.textContent = label;
      b.addEventListener("pointerdown", function (e) {
        GrostanWeb.notePointer(h, e);
        e.preventDefault();
        e.stopPropagation();
        press();
      });
      b.addEventListener("mousedown", function (e) { e.preventDefault(); });
      b.addEventListener("click", function (e) { e.preventDefault(); });
      document.body.appendChild(b);
      return b;
    },

    pressKey: function (h, code) { GrostanWeb.push(h, h.kind.Key, 0, 0, 0, h.usage[code], GrostanWeb.kTouch); },

    // Style of the page's touch controls, the "Готово" of the text field and
    // the hint to turn the phone: the game's amber on dark khaki.
    touchStyle: function () {
      GrostanWeb.addStyle(
        ".grostan-touch { position: fixed; display: none; z-index: 2; box-sizing: border-box; margin: 0; " +
        "min-width: 64px; min-height: 48px; padding: 4px 10px; border: 2px solid #c89b3c; border-radius: 10px; " +
        "background: rgba(40, 38, 24, 0.82); color: #f3dc9a; font: bold 16px sans-serif; touch-action: none; " +
        "user-select: none; -webkit-user-select: none; -webkit-tap-highlight-color: transparent; }\n" +
        ".grostan-touch.corner { opacity: 0.6; min-width: 56px; min-height: 44px; font-size: 14px; }\n" +
        "#grostan-turn { position: fixed; inset: 0; z-index: 3; display: none; flex-direction: column; " +
        "align-items: center; justify-content: center; background: #000; color: #f3dc9a; " +
        "font: 22px sans-serif; text-align: center; padding: 1.5em; box-sizing: border-box; }\n" +
        "#grostan-turn .turn-sign { font-size: 64px; margin-bottom: 0.3em; }");
    },

    // Pause and leave for a player without keys: they give P and Esc, so
    // they do exactly what the keys do, refusals included. In the letterbox
    // margins when the page has them (a thumb rests there), else over the
    // canvas's top right corner, half seen.
    makePlayControls: function (h) {
      h.play = {
        shown: false,
        pause: GrostanWeb.touchButton(h, "\u041f\u0430\u0443\u0437\u0430", function () { GrostanWeb.pressKey(h, "KeyP"); }),
        leave: GrostanWeb.touchButton(h, "\u0412\u044b\u0445\u043e\u0434", function () { GrostanWeb.pressKey(h, "Escape"); })
      };
      h.play.pause.id = "grostan-pause";
      h.play.leave.id = "grostan-leave";
      GrostanWeb.followCanvas(h, function () {
        var p = h.play, show = p.shown && h.touch && !h.turnShown;
        [p.pause, p.leave].forEach(function (b) { b.style.display = show ? "block" : "none"; });
        if (!show) return;
        var r = h.canvas.getBoundingClientRect(), w = 84, gap = 12;
        var inMargins = r.left >= w + 2 * gap && window.innerWidth - r.right >= w + 2 * gap;
        [p.pause, p.leave].forEach(function (b) { b.classList.toggle("corner", !inMargins); });
        if (inMargins) {
          GrostanWeb.put(p.leave, (r.left - w) / 2, r.top + gap, w);
          GrostanWeb.put(p.pause, r.right + (window.innerWidth - r.right - w) / 2, r.top + gap, w);
        } else {
          GrostanWeb.put(p.pause, r.right - 2 * (w + 6), r.top + 6, w);
          GrostanWeb.put(p.leave, r.right - (w + 6), r.top + 6, w);
        }
      });
    },

    put: function (el, left, top, width) {
      el.style.left = Math.round(left) + "px";
      el.style.top = Math.round(top) + "px";
      if (width) el.style.width = width + "px";
    },

    // Upright on a phone the game would be a strip: the page asks to turn it
    // and holds the game meanwhile, as a hidden tab does.
    listenTurn: function (h) {
      var hint = document.createElement("div");
      hint.id = "grostan-turn";
      hint.setAttribute("role", "alert");
      hint.innerHTML = '<div class="turn-sign">\u27f3</div>' +
          "<div>\u041f\u043e\u0432\u0435\u0440\u043d\u0438\u0442\u0435 \u0442\u0435\u043b\u0435\u0444\u043e\u043d " +
          "\u0433\u043e\u0440\u0438\u0437\u043e\u043d\u0442\u0430\u043b\u044c\u043d\u043e</div>" +
          "<div>\u0418\u0433\u0440\u0430 \u0436\u0434\u0451\u0442</div>";
      document.body.appendChild(hint);
      h.turnShown = false;
      GrostanWeb.followCanvas(h, function () {
        var upright = window.innerHeight > window.innerWidth && window.innerWidth < 600 && GrostanWeb.touchScreen(h);
        if (upright === h.turnShown) return;
        h.turnShown = upright;
        hint.style.display = upright ? "flex" : "none";
        h.awayChanged();
        h.layout();
      });
    },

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
      GrostanWeb.addStyle("#grostan-text::selection { background: transparent; color: transparent; }");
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
      // "Готово" beside the field for a player without an Enter key: it
      // gives Enter, then lets the phone's keyboard go (a touch on the
      // field brings it back while the game still edits).
      var done = GrostanWeb.touchButton(h, "\u0413\u043e\u0442\u043e\u0432\u043e", function () {
        GrostanWeb.pressKey(h, "Enter");
        if (document.activeElement === input) input.blur();
      });
      done.id = "grostan-done";
      h.text = {input: input, field: null, composing: false, done: done};
      function placeText() {
        var f = h.text.field;
        done.style.display = f && h.touch ? "block" : "none";
        if (!f) return;
        var r = canvas.getBoundingClientRect(), sx = r.width / h.width, sy = r.height / h.height, s = input.style;
        s.left = (r.left + f[0] * sx) + "px";
        s.top = (r.top + f[1] * sy) + "px";
        s.width = ((f[2] - f[0]) * sx) + "px";
        s.height = ((f[3] - f[1]) * sy) + "px";
        if (!h.touch) return;
        // To the right of the field when there is room, else just above its right end.
        var w = 96, hgt = 48, right = r.left + f[2] * sx, middle = r.top + (f[1] + f[3]) / 2 * sy;
        if (right + 8 + w <= window.innerWidth)
          GrostanWeb.put(done, right + 8, middle - hgt / 2, w);
        else
          GrostanWeb.put(done, Math.max(0, right - w), r.top + f[1] * sy - hgt - 8, w);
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
      GrostanWeb.followCanvas(h, placeText);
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
        GrostanWeb.notePointer(h, e);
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
        GrostanWeb.notePointer(h, e);
        var p = GrostanWeb.at(h, e);
        h.buttons = e.buttons;
        GrostanWeb.push(h, K.Move, 0, p[0], p[1], 0, GrostanWeb.modifiers(e));
      });
      canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
    },

    // A hidden tab or a page without the focus is a window the player has
    // left: the game pauses as on a desktop.
    // A phone held upright is away too, until it is turned (listenTurn).
    listenFocus: function (h) {
      var K = h.kind;
      function lost() { GrostanWeb.push(h, K.FocusLost, 0, 0, 0, 0, 0); }
      function back() { if (!h.turnShown) GrostanWeb.push(h, K.FocusBack, 0, 0, 0, 0, 0); }
      window.addEventListener("blur", lost);
      window.addEventListener("focus", back);
      document.addEventListener("visibilitychange", function () {
        if (document.hidden) lost();
        else if (document.hasFocus()) back();
      });
      h.awayChanged = function () {
        if (h.turnShown) lost();
        else if (!document.hidden) back();
      };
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
        h.layout();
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
      usage: GrostanWeb.usages(),
      touch: false,
      touchSeen: false,
      placers: [],
      layout: function () {}
    };
    Module.grostanHost = h;
    GrostanWeb.touchStyle();
    GrostanWeb.makeTextField(h);
    GrostanWeb.makePlayControls(h);
    GrostanWeb.listenKeys(h);
    GrostanWeb.listenPointer(h);
    GrostanWeb.listenFocus(h);
    GrostanWeb.listenTurn(h);
    GrostanWeb.listenFullScreen(h);
    GrostanWeb.listenFirstTouch(h);
    h.layout();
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

  // An upright phone's game is out of sight as a hidden tab's is.
  grostan_web_hidden: function () { return document.hidden || Module.grostanHost.turnShown ? 1 : 0; },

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

  grostan_web_play_controls: function (shown) {
    var h = Module.grostanHost;
    h.play.shown = !!shown;
    h.layout();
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

  // The mixer renders on this thread into a ring of shared memory, kept
  // `frames` ahead; an AudioWorklet node plays from it on the audio thread
  // (audio_worklet.js, published as grostan-audio.js).
  // (The pages are cross-origin isolated, which shared memory needs; a page
  // that is not, or a browser without worklets, leaves the game silent.)
  // Starting a context takes the browser a while, and no sound may play
  // before the player's first touch anyway: it is made right after the first
  // frame is on the page, or at that first touch if sooner. A browser that
  // will not play at the mixer's rate leaves the game silent too.
  grostan_web_open_audio__deps: ["malloc"],
  grostan_web_open_audio: function (rate, frames) {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC || !window.AudioWorkletNode || typeof SharedArrayBuffer === "undefined" || !window.crossOriginIsolated)
      return 0;
    var h = Module.grostanHost;
    var kPiece = 256, kRing = 8192;  // frames; the ring's size is a power of two
    var ring = new SharedArrayBuffer(8 + kRing * 4);
    var a = {ctx: null, node: null, timer: 0, buf: _malloc(kPiece * 4), soundBlocks: 0, state: "starting",
             head: new Int32Array(ring, 0, 2), samples: new Int16Array(ring, 8)};
    h.audio = a;
    // The head holds two running frame counts: written (here) and read (by the worklet).
    function fill() {
      var written = Atomics.load(a.head, 0);
      while (((written - Atomics.load(a.head, 1)) | 0) + kPiece <= frames) {
        _grostan_render_audio(a.buf, kPiece);
        var from = a.buf >> 1, sound = false;
        for (var i = 0; i < kPiece; i++) {
          var at = ((written + i) & (kRing - 1)) * 2;
          a.samples[at] = HEAP16[from + 2 * i];
          a.samples[at + 1] = HEAP16[from + 2 * i + 1];
          sound = sound || HEAP16[from + 2 * i] !== 0;
        }
        written = (written + kPiece) | 0;
        Atomics.store(a.head, 0, written);
        // For the page's tests: pieces that carried sound.
        if (sound) a.soundBlocks++;
      }
    }
    h.startAudio = function () {
      h.startAudio = null;
      if (h.audio !== a || a.started) return;
      a.started = true;
      var ctx;
      try { ctx = new AC({sampleRate: rate, latencyHint: "interactive"}); } catch (e) { a.state = "none"; return; }
      if (ctx.sampleRate !== rate) { ctx.close(); a.state = "none"; return; }
      a.ctx = ctx;
      // Its own file beside the page: the page's scripts come only from its server.
      ctx.audioWorklet.addModule("grostan-audio.js").then(function () {
        if (h.audio !== a) return;
        var node = new AudioWorkletNode(ctx, "grostan-ring", {
          numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
          processorOptions: {ring: ring, frames: kRing}
        });
        node.connect(ctx.destination);
        a.node = node;
        fill();
        // Kept ahead every few milliseconds; a frame that takes longer is
        // covered by what the ring holds.
        a.timer = setInterval(fill, 5);
      }, function (err) {
        console.warn("grostan: no sound (" + err + ")");
        a.state = "none";
      });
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
    if (a.timer) clearInterval(a.timer);
    if (a.node) a.node.disconnect();
    if (a.ctx) a.ctx.close();
    _free(a.buf);
  }
});
