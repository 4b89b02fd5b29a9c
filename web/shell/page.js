// The page around the game's module: it hands the module the page's size, visibility and
// pointer events, keeps the browser's own gestures away, unlocks sound and asks for full
// screen on the first touch, and keeps the stored settings in the browser's storage.
// The event log (one JSON object per line, as the headless runner writes it) goes to the
// console and to window.vroomly.events.
"use strict";
(function () {
  var query = new URLSearchParams(location.search);
  var test = query.get("test") === "1";
  var settingsKey = "vroomly.settings";
  if (query.get("clear") === "1") {
    try { localStorage.removeItem(settingsKey); } catch (e) { /* storage off: nothing kept */ }
    // Once: a reload of this page keeps what it stored since.
    query.delete("clear");
    history.replaceState(null, "", location.pathname + (query.toString() ? "?" + query : ""));
  }
  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var progress = document.getElementById("progress");
  var ready = false;
  var failed = null;
  var resolveReady;

  // The page's language: the browser's first one the game speaks, English otherwise.
  var messages = window.vroomlyMessages || {};
  var language = "en";
  var wanted = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
  for (var i = 0; i < wanted.length; ++i) {
    var code = String(wanted[i]).toLowerCase().split("-")[0];
    if (messages[code]) { language = code; break; }
  }
  document.documentElement.lang = language;

  // A picture and a sentence instead of a stuck bar or a black page.
  function showFailure(kind) {
    var text = (messages[language] || {})[kind] || (messages.en || {})[kind] || "";
    document.getElementById("failure-text").textContent = text;
    document.getElementById("failure").className = "shown";
    document.getElementById("failure").dataset.kind = kind;
    loading.style.display = "none";
  }
  function hideFailure() {
    document.getElementById("failure").className = "";
    document.getElementById("failure").dataset.kind = "";
  }
  function fail(kind, detail) {
    if (failed === "stopped") return;
    failed = kind;
    if (detail) console.error("vroomly: " + detail);
    showFailure(kind);
  }

  var vroomly = window.vroomly = {
    events: [],
    loadStart: performance.now(),
    startedAt: null,
    ready: new Promise(function (resolve) { resolveReady = resolve; }),
    // Test pages step only when told.
    advance: function (frames, show) { Module._vroomly_advance(frames | 0, show === false ? 0 : show === 2 ? 2 : 1); },
    // Steps until the running scene is `name`, at most `limit` steps; false when it never came.
    waitScene: function (name, limit) {
      for (var waited = 0; ; ++waited) {
        if (vroomly.scene() === name) { Module._vroomly_advance(0, 1); return true; }
        if (waited >= limit) return false;
        Module._vroomly_advance(1, 0);
      }
    },
    locate: function (target) {
      var text = Module.ccall("vroomly_locate", "string", ["string"], [target]);
      if (!text) return null;
      var p = text.split(",");
      return { x: Number(p[0]), y: Number(p[1]) };
    },
    scene: function () { return Module.ccall("vroomly_scene", "string", [], []); },
    selected: function (target) { return Module.ccall("vroomly_selected", "number", ["string"], [target]); },
    fingers: function () { return Module.ccall("vroomly_fingers", "string", [], []); },
    frames: function () { return Module._vroomly_frames(); },
    // Frames drawn: only those whose picture changed.
    drawn: function () { return Module._vroomly_drawn(); },
    frameCost: function () { return Module._vroomly_frame_cost(); },
    failure: function () { return failed; },
  };

  function print(line) {
    if (line.charAt(0) === "{") {
      try { vroomly.events.push(JSON.parse(line)); } catch (e) { /* not a log line */ }
    }
    console.log(line);
  }

  function resize() {
    if (ready) Module._vroomly_resize(window.innerWidth, window.innerHeight);
  }

  function visibility() {
    if (ready) Module._vroomly_visibility(document.hidden ? 1 : 0);
  }

  // Sound may start only from a touch; so may full screen. A browser counts a touch as the
  // user's own at its end (pointerup, touchend, click), so that is where they are asked for, and
  // again on every touch until granted; a refusal that cannot change is not asked again.
  var screenFinal = false, lockFinal = false, locked = false;
  function finalRefusal(error) {
    return !!error && (error.name === "NotSupportedError" || error.name === "SecurityError");
  }
  function lockLandscape() {
    var orientation = screen.orientation;
    if (locked || lockFinal || !orientation || !orientation.lock) return;
    orientation.lock("landscape").then(function () { locked = true; }, function (error) {
      if (finalRefusal(error)) lockFinal = true;
    });
  }
  function touchEnded() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== "running") {
      sdl.audioContext.resume().catch(function () {});
    }
    if (test) return;  // a test page keeps its size
    if (document.fullscreenElement || document.webkitFullscreenElement) {
      lockLandscape();
      return;
    }
    var root = document.documentElement;
    var ask = root.requestFullscreen || root.webkitRequestFullscreen;
    if (screenFinal || !ask || document.fullscreenEnabled === false) {
      screenFinal = true;  // an iframe without permission, a browser without full screen
      lockLandscape();
      return;
    }
    try {
      var asked = ask.call(root, { navigationUI: "hide" });
      if (asked && asked.then) {
        asked.then(lockLandscape, function (error) { if (finalRefusal(error)) screenFinal = true; });
      }
    } catch (e) {
      screenFinal = true;  // not allowed here
    }
  }

  var phases = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3 };
  function pointer(event) {
    event.preventDefault();
    if (!ready) return;
    var mouse = event.pointerType === "mouse";
    if (event.type === "pointerdown") {
      if (mouse && event.button !== 0) return;
      try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* already gone */ }
    }
    var box = canvas.getBoundingClientRect();
    touch(phases[event.type], event.pointerId, mouse ? 1 : 0, event.clientX - box.left, event.clientY - box.top);
    if (event.type === "pointerup") touchEnded();
  }
  // Until the levels' files are in, touches wait (in order): none may open a level without them.
  var held = [];
  function touch(phase, id, mouse, x, y) {
    if (held) held.push([phase, id, mouse, x, y]);
    else Module._vroomly_touch(phase, id, mouse, x, y);
  }
  function levelsLanded() {
    if (!held) return;
    var waiting = held;
    held = null;
    vroomly.levelsAt = performance.now();
    Module._vroomly_content_ready();
    waiting.forEach(function (t) { Module._vroomly_touch(t[0], t[1], t[2], t[3], t[4]); });
    // Kept for play without a network (secure pages only: 127.0.0.1 or https).
    if (!test && navigator.serviceWorker && window.isSecureContext) {
      navigator.serviceWorker.register("sw.js").catch(function (e) { console.warn("vroomly: no offline copy: " + e); });
    }
  }
  Object.keys(phases).forEach(function (type) { canvas.addEventListener(type, pointer, { passive: false }); });
  // A capture lost without an up or cancel (the element left the page) ends as a cancel.
  canvas.addEventListener("lostpointercapture", function (event) {
    if (!ready) return;
    var box = canvas.getBoundingClientRect();
    touch(3, event.pointerId, event.pointerType === "mouse" ? 1 : 0, event.clientX - box.left, event.clientY - box.top);
  });

  // The browser's gestures: scrolling, pull-to-refresh, pinch-zoom, long-press menus, selection.
  var stop = function (event) { event.preventDefault(); };
  ["touchstart", "touchmove", "touchend", "gesturestart", "gesturechange", "dblclick", "contextmenu",
   "selectstart", "dragstart", "wheel"].forEach(function (type) {
    document.addEventListener(type, stop, { passive: false });
  });
  document.addEventListener("keydown", touchEnded);
  document.addEventListener("click", touchEnded);

  window.addEventListener("resize", resize);
  window.addEventListener("orientationchange", resize);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", resize);
  document.addEventListener("visibilitychange", visibility);
  // Leaving the page (a reload, closing the tab) is a trip away: the game stores its state then.
  window.addEventListener("pagehide", function () { if (ready) Module._vroomly_visibility(1); });

  var total = 0;
  var levelsAsked = false;
  window.Module = {
    canvas: canvas,
    // A number the page's address gives the module (NaN when it gives none).
    vroomlyOption: function (key) {
      var options = { test: test ? "1" : "0", seed: query.get("seed"), epoch: query.get("epoch") };
      var v = options[key];
      return v === undefined || v === null || v === "" ? NaN : Number(v);
    },
    // Called by the module after each change of a stored setting.
    vroomlyKeepSettings: function (path) {
      try {
        localStorage.setItem(settingsKey, FS.readFile(path, { encoding: "utf8" }));
      } catch (e) {
        console.warn("vroomly: cannot keep the settings: " + e);
      }
    },
    print: print,
    printErr: function (line) { console.warn(line); },
    preRun: [function () {
      FS.mkdir("/settings");
      var kept = null;
      try { kept = localStorage.getItem(settingsKey); } catch (e) { /* storage off */ }
      if (kept) FS.writeFile("/settings/settings.json", kept);
    }],
    monitorRunDependencies: function (left) {
      if (ready) {
        if (left === 0 && levelsAsked) levelsLanded();
        return;
      }
      total = Math.max(total, left);
      progress.style.width = (total ? 100 * (total - left) / total : 100) + "%";
    },
    setStatus: function () {},
    vroomlyStarted: function () {
      ready = true;
      vroomly.startedAt = performance.now();
      loading.style.display = "none";
      resize();
      visibility();
      // The levels' files come after the menu shows (a test page has had them from the start).
      if (test) levelsLanded();
      else load("levels.js");
      levelsAsked = true;
      resolveReady();
    },
    // Called by the module when it cannot start ("nowebgl", "stopped").
    vroomlyFailed: function (kind, detail) { fail(kind, detail); },
    onAbort: function (what) { fail("stopped", "stopped: " + what); },
  };

  // A lost context (switching apps can take it) is asked back; once back, the module draws again.
  canvas.addEventListener("webglcontextlost", function (event) {
    event.preventDefault();
    if (failed) return;
    failed = "lost";
    showFailure("lost");
    if (ready) Module._vroomly_context(0);
  });
  canvas.addEventListener("webglcontextrestored", function () {
    if (failed !== "lost") return;
    failed = null;
    hideFailure();
    if (ready) Module._vroomly_context(1);
  });

  // Without WebGL the module could only fail after its download: the page says so at once.
  var probe = document.createElement("canvas");
  var gl = null;
  try { gl = probe.getContext("webgl2") || probe.getContext("webgl"); } catch (e) { gl = null; }
  if (!gl) {
    fail("nowebgl", "no WebGL in this browser");
    return;
  }
  var lose = gl.getExtension("WEBGL_lose_context");
  if (lose) lose.loseContext();  // the probe's context is not kept
  // A package that cannot come (the network gone half way) would leave the bar, or the held
  // touches, waiting for ever: the page says the game stopped instead.
  window.addEventListener("error", function (event) {
    var text = String(event.message);
    if ((!ready || held) && /NetworkError|\.data\b/.test(text)) fail("stopped", text);
  });

  // The menu's files and the module download side by side; they run in this order.
  function load(src) {
    var script = document.createElement("script");
    script.src = src;
    script.async = false;
    script.onerror = function () { fail("stopped", "the game's files did not load: " + src); };
    document.body.appendChild(script);
  }
  load("menu.js");
  if (test) load("levels.js");
  load("vroomly.js");
})();
