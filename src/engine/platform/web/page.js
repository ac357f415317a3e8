// The page's side of the game, run before it starts: arguments from the address, saved progress in
// IndexedDB, full screen and the motion sensor on the first touch, and the corvane.* calls that
// scripts on the page (the browser test) use to read the game.

// A link carries only what a player's link may: ?scene=NAME, ?seed=N and ?input=FILE (a touch
// script from this site, fetched into the file system and played). Anything else (?args=prefs
// reset, output files, other options) is refused with one line on the page and the game does not
// start, so a link can never edit or overwrite saved progress.
// Scripts on the page (the browser test) may set window.corvaneArguments to more command-line
// words before this runs; a script on the page can reach IndexedDB anyway, so this gives it nothing
// more. Files they name for writing must lie in the page's own output folder, /out.
(function () {
  // Moments of the start on the performance timeline (tools/web/first-frame.mjs reads them).
  function mark(name) { if (typeof performance !== "undefined" && performance.mark) performance.mark("corvane " + name); }
  mark("script");
  var linkOptions = ["scene", "seed", "input"];
  var writtenOptions = ["--data-dir", "--trace-out", "--report", "--screenshot"];
  var outDir = "/out";
  var params = new URLSearchParams(window.location.search);
  var args = [];
  var fetches = [];
  var refusal = null;
  function shown(text) {  // one line, cut: a link's text goes on the page as plain text
    text = String(text).replace(/[\u0000-\u001f\u007f]/g, "?");
    return text.length > 60 ? text.slice(0, 60) + "…" : text;
  }
  function refuse(line) {
    if (refusal === null) refusal = line;
  }
  // Inside /out after "." and ".." are resolved (the page's file system has no links there).
  function inOutDir(file) {
    if (typeof file !== "string" || file.charAt(0) !== "/") return false;
    var parts = [];
    file.split("/").forEach(function (seg) {
      if (seg === "" || seg === ".") return;
      if (seg === "..") parts.pop(); else parts.push(seg);
    });
    return parts.length >= 2 && "/" + parts[0] === outDir;
  }

  params.forEach(function (value, key) {
    if (linkOptions.indexOf(key) < 0) {
      refuse("A link may set only scene, seed and input; \"" + shown(key) + "\" was refused and the game did not start.");
      return;
    }
    if (key === "input") {
      var url;
      try { url = new URL(value, window.location.href); } catch (e) { url = null; }
      if (!url || url.origin !== window.location.origin) {
        refuse("The input script must come from this site: " + shown(value));
        return;
      }
      fetches.push(url.href);
      args.push("--input", "/tmp/input.jsonl");
      return;
    }
    args.push("--" + key, value);
  });
  if (Array.isArray(window.corvaneArguments)) {
    var extra = window.corvaneArguments.map(String);
    for (var i = 0; i < extra.length; i++) {
      if (writtenOptions.indexOf(extra[i]) >= 0 && i + 1 < extra.length && extra[i + 1] !== "-" && !inOutDir(extra[i + 1])) {
        refuse("Corvane writes files only in " + outDir + "/, not " + shown(extra[i + 1]) + ".");
      }
    }
    // The prefs tool's words come first on a command line.
    args = extra[0] === "prefs" ? extra.concat(args) : args.concat(extra);
  }
  Module["arguments"] = args;
  if (refusal !== null) {
    Module["noInitialRun"] = true;
    fetches = [];
  }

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
  // Going to the background may be the last chance a phone gives: copy now, not after the frame.
  Module["persistNow"] = function () {
    if (persist.running) persist.again = true; else runPersist();
  };
  window.addEventListener("pagehide", function () { Module["persistNow"](); });
  function underSaved(path) { return typeof path === "string" && path.indexOf(savedRoot + "/") === 0; }

  // With a status line the runtime starts the game two timer turns after its last dependency. Once
  // the data is in (the packed files are made before the run: preloadResults), nothing is left to
  // show, and it starts at once.
  Module["monitorRunDependencies"] = function (left) {
    if (left === 0 && Module["preloadResults"]) Module["setStatus"] = null;
  };

  // Before the wasm is ready (the file system is plain script): the browser reads IndexedDB while
  // the wasm compiles, not after.
  Module["preInit"] = Module["preInit"] || [];
  Module["preInit"].push(function () {
    mark("pre-init");
    if (refusal !== null && Module.showError) Module.showError(refusal);
    FS.mkdir(outDir);
    ENV["XDG_DATA_HOME"] = savedRoot;
    FS.mkdir(savedRoot);
    FS.mount(IDBFS, {}, savedRoot);
    addRunDependency("saved-progress");
    // The page's head opened the database already (corvaneSaved); the file system takes that
    // connection when it is the one it would open itself, else it opens its own.
    (window.corvaneSaved || Promise.resolve(null)).then(function (db) {
      if (db && db.version === IDBFS.DB_VERSION && db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)) {
        IDBFS.dbs[savedRoot] = db;
      } else if (db) {
        db.close();  // an open connection would hold back the file system's upgrade
      }
      FS.syncfs(true, function (err) {
        if (err) console.warn("corvane: the saved progress could not be read: " + err);
        mark("saved progress read");
        removeRunDependency("saved-progress");
      });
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

  // Android's back gesture (and the browser's Back button) walks the page's history. One entry of
  // the page's own lies on top, and taking it is the game's back key (Escape), not leaving the page.
  // Browsers skip entries made without the player's touch, so it is laid after one, and again after
  // each use at the next touch; once the game has closed, Back leaves as usual.
  var backArmed = false;
  function armBack() {
    if (backArmed || !window.history || !history.pushState || Module["gameClosed"]) return;
    backArmed = true;
    history.pushState({ corvaneBack: true }, "");
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (type) {
    window.addEventListener(type, armBack, { capture: true, passive: true });
  });
  window.addEventListener("popstate", function () {
    if (!backArmed) return;
    backArmed = false;
    if (Module["gameClosed"]) { history.back(); return; }
    if (Module["calledRun"] && Module["_corvane_page_back"]) Module["_corvane_page_back"]();
  });

  // The wasm began compiling in the page's head while it downloaded (corvaneWasm); here it meets the
  // runtime's imports. A server that does not send it as application/wasm (or a browser without
  // streaming compilation) gets the whole file compiled instead.
  Module["instantiateWasm"] = function (imports, receive) {
    var compiled = window.corvaneWasm || Promise.reject(new Error("no streaming compilation"));
    compiled.catch(function () {
      return fetch("corvane.wasm", { credentials: "same-origin" }).then(function (r) {
        if (!r.ok) throw new Error(r.status + " " + r.statusText);
        return r.arrayBuffer();
      }).then(function (bytes) { return WebAssembly.compile(bytes); });
    }).then(function (module) {
      mark("wasm compiled");
      return WebAssembly.instantiate(module, imports);
    }).then(function (instance) {
      mark("wasm instantiated");
      receive(instance);
    }, function (e) {
      Module.showError && Module.showError("Corvane could not load its code: " + e);
    });
    return {};
  };

  // Installable and offline: the service worker keeps the page's files under a version key. A new
  // version found while playing waits, with a notice, and takes over at the next start. It is
  // registered a second after the first frame: its install fetches and stores every file again,
  // work the start does not need to wait behind.
  function secure() {
    return window.isSecureContext || location.hostname === "localhost" || location.hostname === "127.0.0.1";
  }
  var shownFirstFrame = Module["onFirstFrame"];
  Module["onFirstFrame"] = function () {
    if (shownFirstFrame) shownFirstFrame();
    if ("serviceWorker" in navigator && secure()) setTimeout(registerWorker, 1000);
  };
  function registerWorker() {
    navigator.serviceWorker.register("sw.js").then(function (reg) {
      var told = false;
      function ready() {
        if (told || !navigator.serviceWorker.controller) return;  // a first install is no update
        told = true;
        Module.toast && Module.toast("An update of Corvane is ready: it takes effect the next time you start it.");
      }
      if (reg.waiting) ready();
      reg.addEventListener("updatefound", function () {
        var w = reg.installing;
        if (w) w.addEventListener("statechange", function () { if (w.state === "installed") ready(); });
      });
    }).catch(function (e) { console.warn("corvane: no offline copy: " + e); });
  }
  // Where the browser can install the page as an app, the menu offers it (the Install button).
  var installPrompt = null;
  window.addEventListener("beforeinstallprompt", function (e) {
    e.preventDefault();
    installPrompt = e;
  });
  window.addEventListener("appinstalled", function () { installPrompt = null; });
  Module["canInstall"] = function () { return installPrompt !== null; };
  Module["install"] = function () {
    if (!installPrompt) return;
    var e = installPrompt;
    installPrompt = null;
    e.prompt();
  };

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
    readFile: function (path) { return FS.readFile(path, { encoding: "utf8" }); },
    // The device's back key, as the back gesture sends it.
    back: function () { Module["_corvane_page_back"](); }
  };
})();
