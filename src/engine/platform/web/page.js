// The page's side of the game, run before it starts: arguments from the address, saved progress in
// IndexedDB, full screen and the motion sensor on the first touch, and the corvane.* calls that
// scripts on the page (the browser test) use to read the game.

// ?scene=range&seed=1&seconds=20 becomes --scene range --seed 1 --seconds 20; a bare key is a flag.
// ?args=WORDS passes words as they are (the prefs tool: ?args=prefs list).
// ?input=FILE fetches a touch script from this site into the file system and plays it.
(function () {
  var params = new URLSearchParams(window.location.search);
  var args = [];
  var fetches = [];
  params.forEach(function (value, key) {
    if (key === "args") {  // ?args=prefs set Coins 500: words passed as they are
      value.split(/\s+/).filter(Boolean).forEach(function (w) { args.push(w); });
      return;
    }
    if (key === "input") {
      var url = new URL(value, window.location.href);
      if (url.origin !== window.location.origin) {
        Module.showError && Module.showError("The input script must come from this site: " + value);
        return;
      }
      fetches.push(url.href);
      args.push("--input", "/tmp/input.jsonl");
      return;
    }
    args.push("--" + key);
    if (value !== "") args.push(value);
  });
  Module["arguments"] = args;

  // The saved settings live under XDG_DATA_HOME; that folder is IndexedDB-backed and filled from the
  // browser's copy before the game starts.
  var savedRoot = "/saved";
  var persist = { running: false, again: false, waiters: [] };
  function settle() {
    if (persist.running || persist.again) return;
    var w = persist.waiters;
    persist.waiters = [];
    w.forEach(function (f) { f(); });
  }
  function runPersist() {
    persist.running = true;
    persist.again = false;
    FS.syncfs(false, function (err) {
      persist.running = false;
      if (err) console.warn("corvane: saving progress to the browser failed: " + err);
      if (persist.again) runPersist(); else settle();
    });
  }
  // Every write to the store is copied to IndexedDB: one copy per frame however many writes it
  // made, started as soon as the frame hands control back to the browser.
  function schedulePersist() {
    if (persist.again) return;
    persist.again = true;
    if (!persist.running) Promise.resolve().then(function () { if (!persist.running && persist.again) runPersist(); });
  }
  function underSaved(path) { return typeof path === "string" && path.indexOf(savedRoot + "/") === 0; }

  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(function () {
    ENV["XDG_DATA_HOME"] = savedRoot;
    FS.mkdir(savedRoot);
    FS.mount(IDBFS, {}, savedRoot);
    addRunDependency("saved-progress");
    FS.syncfs(true, function (err) {
      if (err) console.warn("corvane: the saved progress could not be read: " + err);
      removeRunDependency("saved-progress");
    });
    // Every change to a file under the saved folder (SQLite writes, truncates, renames and removes
    // its files) schedules a copy.
    var write = FS.write, ftruncate = FS.ftruncate, unlink = FS.unlink, rename = FS.rename;
    FS.write = function (stream) {
      var n = write.apply(FS, arguments);
      if (stream && underSaved(stream.path)) schedulePersist();
      return n;
    };
    FS.ftruncate = function (fd) {
      var stream = FS.getStream(fd);
      ftruncate.apply(FS, arguments);
      if (stream && underSaved(stream.path)) schedulePersist();
    };
    FS.unlink = function (path) {
      unlink.apply(FS, arguments);
      if (underSaved(path)) schedulePersist();  // the store's paths are absolute
    };
    FS.rename = function (from, to) {
      rename.apply(FS, arguments);
      if (underSaved(from) || underSaved(to)) schedulePersist();
    };
    fetches.forEach(function (href) {
      addRunDependency("input " + href);
      fetch(href).then(function (r) {
        if (!r.ok) throw new Error(r.status + " " + r.statusText);
        return r.text();
      }).then(function (text) {
        FS.mkdirTree("/tmp");
        FS.writeFile("/tmp/input.jsonl", text);
      }).catch(function (e) {
        Module.showError && Module.showError("Could not load the input script " + href + ": " + e.message);
      }).finally(function () { removeRunDependency("input " + href); });
    });
  });

  // The game's own error lines ("corvane: ...") are what a player needs to see when it stops.
  var printErr = Module["printErr"] || console.warn.bind(console);
  Module["printErr"] = function (text) {
    printErr(text);
    if (/^corvane: /.test(text) && Module.showError) Module.showError(text.replace(/^corvane: /, ""));
  };
  Module["onAbort"] = function (what) { Module.showError && Module.showError("Corvane stopped: " + what); };

  // Phones: the first touch asks for full screen in landscape and for the motion sensor (iOS asks
  // the player; other browsers just send the readings).
  var asked = false;
  function firstTouch() {
    if (asked) return;
    asked = true;
    var el = document.documentElement;
    var lock = function () {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock("landscape").catch(function () {});
    };
    if (!document.fullscreenElement && el.requestFullscreen) {
      el.requestFullscreen({ navigationUI: "hide" }).then(lock).catch(function () {});
    } else if (el.webkitRequestFullscreen) {
      el.webkitRequestFullscreen();
    }
    if (typeof DeviceMotionEvent !== "undefined" && typeof DeviceMotionEvent.requestPermission === "function") {
      DeviceMotionEvent.requestPermission().catch(function () {});
    }
  }
  window.addEventListener("touchend", firstTouch, { passive: true });

  // Straight calls, not ccall: the game is always suspended in its frame wait when a page script
  // runs, and ccall would take that for the called function going asynchronous.
  window.corvane = {
    // The game's report (frames, game time, objects by tag, saved settings, fps, ...).
    report: function () { return JSON.parse(UTF8ToString(Module["_corvane_page_report"]())); },
    // Milliseconds from navigation start to the first frame the game drew; null before it.
    firstFrameMs: function () { return Module.firstFrameMs || null; },
    // Whether the game sees the tab as hidden (paused, audio suspended).
    hidden: function () { return Module["_corvane_page_hidden"]() === 1; },
    // Resolves once every write so far is in IndexedDB.
    saved: function () {
      return new Promise(function (resolve) {
        persist.waiters.push(resolve);
        settle();
      });
    },
    // Where to tap, in page pixels, to press the named button (name or caption); null when none
    // shows or something lies over it.
    find: function (name) {
      var size = lengthBytesUTF8(name) + 1, buf = Module["_malloc"](size);
      stringToUTF8(name, buf, size);
      var at = JSON.parse(UTF8ToString(Module["_corvane_page_find"](buf)));
      Module["_free"](buf);
      if (!at) return null;
      var r = Module.canvas.getBoundingClientRect();
      return { x: r.left + at.x * r.width / at.width, y: r.top + (at.height - at.y) * r.height / at.height };
    },
    readFile: function (path) { return FS.readFile(path, { encoding: "utf8" }); }
  };
})();
