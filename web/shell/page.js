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
  var resolveReady;

  var vroomly = window.vroomly = {
    events: [],
    loadStart: performance.now(),
    startedAt: null,
    ready: new Promise(function (resolve) { resolveReady = resolve; }),
    // Test pages step only when told.
    advance: function (frames, show) { Module._vroomly_advance(frames | 0, show === false ? 0 : 1); },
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

  // Sound may start only from a touch; so may full screen.
  var unlocked = false;
  function firstTouch() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== "running") {
      sdl.audioContext.resume().catch(function () {});
    }
    if (unlocked) return;
    unlocked = true;
    if (test) return;  // a test page keeps its size
    var root = document.documentElement;
    var ask = root.requestFullscreen || root.webkitRequestFullscreen;
    if (ask && !document.fullscreenElement) {
      try {
        var asked = ask.call(root, { navigationUI: "hide" });
        if (asked && asked.then) {
          asked.then(function () {
            if (screen.orientation && screen.orientation.lock) screen.orientation.lock("landscape").catch(function () {});
          }).catch(function () {});
        }
      } catch (e) { /* not allowed here */ }
    }
  }

  var phases = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3 };
  function pointer(event) {
    event.preventDefault();
    if (!ready) return;
    var mouse = event.pointerType === "mouse";
    if (event.type === "pointerdown") {
      if (mouse && event.button !== 0) return;
      firstTouch();
      try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* already gone */ }
    }
    var box = canvas.getBoundingClientRect();
    Module._vroomly_touch(phases[event.type], event.pointerId, mouse ? 1 : 0,
                          event.clientX - box.left, event.clientY - box.top);
  }
  Object.keys(phases).forEach(function (type) { canvas.addEventListener(type, pointer, { passive: false }); });
  // A capture lost without an up or cancel (the element left the page) ends as a cancel.
  canvas.addEventListener("lostpointercapture", function (event) {
    if (!ready) return;
    var box = canvas.getBoundingClientRect();
    Module._vroomly_touch(3, event.pointerId, event.pointerType === "mouse" ? 1 : 0,
                          event.clientX - box.left, event.clientY - box.top);
  });

  // The browser's gestures: scrolling, pull-to-refresh, pinch-zoom, long-press menus, selection.
  var stop = function (event) { event.preventDefault(); };
  ["touchstart", "touchmove", "touchend", "gesturestart", "gesturechange", "dblclick", "contextmenu",
   "selectstart", "dragstart", "wheel"].forEach(function (type) {
    document.addEventListener(type, stop, { passive: false });
  });
  document.addEventListener("keydown", function () { firstTouch(); });

  window.addEventListener("resize", resize);
  window.addEventListener("orientationchange", resize);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", resize);
  document.addEventListener("visibilitychange", visibility);
  // Leaving the page (a reload, closing the tab) is a trip away: the game stores its state then.
  window.addEventListener("pagehide", function () { if (ready) Module._vroomly_visibility(1); });

  var total = 0;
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
      resolveReady();
    },
    onAbort: function (what) { console.error("vroomly: stopped: " + what); },
  };
})();
