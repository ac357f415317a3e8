// Plays the browser build in headless Chromium and checks what a phone player would see:
//   - the weapons range with the fire script, at the native build's screen size, destroys the same
//     targets at the same physics ticks as the native build (and says whether the traces match);
//   - on a phone-sized touch screen the menu comes up and a player taps through the privacy prompt,
//     Play, Select, Continue, Play level and the level's start; holding the fire zone fires; the tab
//     being hidden pauses the game and showing it resumes;
//   - the game's saved settings, and one written by the prefs tool, survive a reload (IndexedDB);
//   - the menu's Exit leaves a notice, as a page cannot close its tab;
//   - a link carries only scene, seed and input: anything else (prefs commands, output files) is
//     refused with one line and the saved progress stays as it was;
//   - the page is an app: a valid manifest with its icons, a service worker, and a reload with the
//     network gone comes back to the menu; the server sends the precompressed copies;
//   - the back gesture (the page's history) is the back key: it pauses a level.
// Prints one line per check and "N passed, N failed". Environment: CORVANE_WEB_BUILD (build-web),
// CORVANE_NATIVE (build/corvane), CORVANE_SHOTS (where screenshots go), CHROMIUM (/usr/bin/chromium).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { launchChromium, repo, startServe } from "./page-kit.mjs";

const buildDir = path.resolve(process.env.CORVANE_WEB_BUILD || path.join(repo, "build-web"));
const native = path.resolve(process.env.CORVANE_NATIVE || path.join(repo, "build/corvane"));
const shotsDir = path.resolve(process.env.CORVANE_SHOTS || path.join(buildDir, "shots"));
const fixtures = path.join(repo, "tests/data");
const targets = ["Target1", "Target2", "Target3", "Target4", "Target5"];
const seconds = 20;

const results = [];
function check(name, ok, detail = "") {
  results.push(ok);
  console.log(`${ok ? "PASS" : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
}

// --- the page's own server (tools/web/serve.py), with the input scripts under /fixtures ----------
const { serve, origin } = await startServe(buildDir, ["--mount", `fixtures=${fixtures}`]);
// One GET with the given Accept-Encoding: status, headers and the body's length.
function fetchRaw(file, acceptEncoding) {
  return new Promise((resolve, reject) => {
    http.get(`${origin}/${file}`, { headers: acceptEncoding ? { "Accept-Encoding": acceptEncoding } : {} }, (res) => {
      let n = 0;
      res.on("data", (d) => { n += d.length; });
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, length: n }));
    }).on("error", reject);
  });
}
// A PNG's width and height from its header.
function pngSize(file) {
  const b = fs.readFileSync(file);
  return b.length > 24 && b.toString("latin1", 1, 4) === "PNG" ? [b.readUInt32BE(16), b.readUInt32BE(20)] : null;
}

// --- Chromium --------------------------------------------------------------------------------------
const browser = await launchChromium(["--autoplay-policy=no-user-gesture-required"]);

// `args`: command-line words a script on the page passes (window.corvaneArguments); a link
// cannot carry them.
async function openPage(context, query, args) {
  const page = await context.newPage();
  if (args) await page.addInitScript((a) => { window.corvaneArguments = a; }, args);
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  const t0 = Date.now();
  await page.goto(`${origin}/corvane.html${query}`);
  await page.waitForFunction(() => window.corvane && window.corvane.firstFrameMs() !== null, null,
    { timeout: 120000 });
  return { page, errors, loadMs: Date.now() - t0 };
}
const report = (page) => page.evaluate(() => window.corvane.report());
// The prefs tool run by a script on the page (links cannot run it), until the value is in IndexedDB.
async function setCoinsByScript(context, coins) {
  const page = await context.newPage();
  await page.addInitScript((c) => { window.corvaneArguments = ["prefs", "set", "Coins", String(c)]; }, coins);
  await page.goto(`${origin}/corvane.html`);
  await page.waitForFunction(() => window.corvane && typeof FS !== "undefined", null, { timeout: 60000 });
  await page.waitForTimeout(500);
  await page.evaluate(() => window.corvane.saved());
  await page.close();
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Which targets a trace saw die, and at which physics tick (the last tick it still listed them).
function deaths(traceText) {
  const last = {};
  let finalTick = 0;
  for (const line of traceText.split("\n")) {
    if (!line.trim()) continue;
    const rec = JSON.parse(line);
    last[rec.name] = rec.tick;
    finalTick = Math.max(finalTick, rec.tick);
  }
  const out = {};
  for (const t of targets) if (last[t] === undefined || last[t] < finalTick) out[t] = last[t] ?? null;
  return out;
}

// The first line where two traces differ, and how far apart the positions drift overall.
function compareTraces(a, b) {
  const la = a.trim().split("\n"), lb = b.trim().split("\n");
  let first = -1, maxPos = 0;
  const n = Math.min(la.length, lb.length);
  for (let i = 0; i < n; i++) {
    if (la[i] !== lb[i] && first < 0) first = i;
    const ra = JSON.parse(la[i]), rb = JSON.parse(lb[i]);
    if (ra.name === rb.name) maxPos = Math.max(maxPos, ...ra.pos.map((v, k) => Math.abs(v - rb.pos[k])));
  }
  if (first < 0 && la.length !== lb.length) first = n;
  return { identical: first < 0, first, firstA: la[first], firstB: lb[first], lines: [la.length, lb.length], maxPos };
}

fs.mkdirSync(shotsDir, { recursive: true });
const figures = {};
try {
  // 1. The range with the fire script, as the native build plays it (same seed, same screen size).
  {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
    const { page, errors } = await openPage(context, "?scene=range&seed=1&input=/fixtures/fire.jsonl", ["--seconds",
      String(seconds), "--trace", ["Player", ...targets].join(","), "--trace-out", "/out/trace.jsonl"]);
    await page.waitForFunction(() => window.corvane.report().running === false, null, { timeout: 300000 });
    const web = await report(page);
    const webTrace = await page.evaluate(() => window.corvane.readFile("/out/trace.jsonl"));
    fs.writeFileSync(path.join(shotsDir, "range-trace-web.jsonl"), webTrace);
    figures.rangeScriptedFps = web.fps;
    check("the scripted range runs to its end in the page", web.game_time >= seconds - 0.05 && errors.length === 0,
      `game time ${web.game_time.toFixed(2)} s, ${web.frames} frames${errors.length ? ", errors: " + errors.join(" | ") : ""}`);
    if (fs.existsSync(native)) {
      const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "corvane-native-"));
      const nativeTrace = path.join(tmp, "trace.jsonl");
      const out = execFileSync(native, ["--headless", "--scene", "range", "--seed", "1", "--seconds", String(seconds),
        "--input", path.join(fixtures, "fire.jsonl"), "--trace", ["Player", ...targets].join(","),
        "--trace-out", nativeTrace, "--data-dir", tmp, "--report", "-"], { encoding: "utf8" });
      const nat = JSON.parse(out);
      const natText = fs.readFileSync(nativeTrace, "utf8");
      fs.writeFileSync(path.join(shotsDir, "range-trace-native.jsonl"), natText);
      const dw = deaths(webTrace), dn = deaths(natText);
      const same = JSON.stringify(dw) === JSON.stringify(dn) &&
        JSON.stringify(web.stats.deaths_by_tag) === JSON.stringify(nat.stats.deaths_by_tag);
      check("the page destroys the same targets at the same ticks as the native build", same,
        `web ${JSON.stringify(dw)} native ${JSON.stringify(dn)}`);
      const cmp = compareTraces(webTrace, natText);
      console.log(cmp.identical ? "INFO traces are identical line for line"
        : `INFO traces first differ at line ${cmp.first + 1} of ${cmp.lines.join("/")} (largest position gap ` +
          `${cmp.maxPos.toExponential(2)} m)\n  web:    ${cmp.firstA}\n  native: ${cmp.firstB}`);
      fs.rmSync(tmp, { recursive: true, force: true });
    } else {
      console.log(`INFO no native build at ${native}; the comparison with it is skipped`);
    }
    await context.close();
  }

  // 2. A phone: 844x390 touch screen. The menu comes up; the player agrees to the privacy prompt,
  //    takes Play, Select, Continue and Play level, starts the level and holds the fire zone; the
  //    tab is hidden and shown again.
  {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 1,
      hasTouch: true, isMobile: true });
    const { page, errors, loadMs } = await openPage(context, "?seed=1");
    figures.firstFrameMs = await page.evaluate(() => window.corvane.firstFrameMs());
    figures.loadMs = loadMs;
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check("the game draws on the whole phone screen", canvas[0] === 844 && canvas[1] === 390, `canvas ${canvas.join("x")}`);
    // The 3D scene has a canvas of its own beneath (at 1x in full resolution); the page's canvas
    // holds the GUI over a transparent background and has no depth buffer.
    const layers = await page.evaluate(() => {
      const scene = document.getElementById("scene");
      const a = Module.canvas.getContext("webgl2").getContextAttributes();
      return { scene: scene && [scene.width, scene.height],
        beneath: !!scene && (scene.compareDocumentPosition(Module.canvas) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0,
        gui: { alpha: a.alpha, depth: a.depth } };
    });
    check("the scene draws on its own canvas under the GUI's", !!layers.scene && layers.scene.join("x") === "844x390" &&
      layers.beneath && layers.gui.alpha && !layers.gui.depth, JSON.stringify(layers));
    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent",
      { type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }] });
    // Taps a button as a finger would, once it shows and nothing lies over it.
    const tap = async (name, timeoutMs) => {
      const handle = await page.waitForFunction((n) => window.corvane.find(n), name, { timeout: timeoutMs, polling: 100 });
      const at = await handle.jsonValue();
      await touch("touchStart", at.x, at.y);
      await sleep(80);
      await touch("touchEnd", at.x, at.y);
      return at;
    };
    const flow = [["AgreePrivacypolicy", 20000], ["Play", 20000], ["Selectweapon", 20000], ["Playweapon", 20000],
      ["PlayLevel", 20000], ["StartGame", 120000]];
    const pressed = [];
    try {
      for (const [name, timeoutMs] of flow) {
        await tap(name, timeoutMs);
        pressed.push(name);
        if (name === "AgreePrivacypolicy") await page.screenshot({ path: path.join(shotsDir, "menu-phone.png") });
      }
    } catch (e) {
      pressed.push(`(no ${flow[pressed.length][0]}: ${String(e.message).split("\n")[0]})`);
    }
    const inLevel = await report(page);
    check("the menu leads through Select and Play level into the level", pressed.length === flow.length &&
      !pressed.some((p) => p.startsWith("(")) && inLevel.scene === "level", `${pressed.join(" → ")}; scene ${inLevel.scene}`);

    await sleep(1000);
    const before = await report(page);
    const fireAt = [Math.round(844 * 0.75), Math.round(390 * 0.45)];  // the right half is the fire zone
    await touch("touchStart", ...fireAt);
    for (let i = 0; i < 20; i++) { await sleep(100); await touch("touchMove", fireAt[0], fireAt[1] + (i % 2)); }
    await page.screenshot({ path: path.join(shotsDir, "level-phone-firing.png") });
    const held = await report(page);
    await touch("touchEnd", 0, 0);
    const fired = held.objects_created - before.objects_created;
    check("holding the fire zone fires", fired > 0 && held.sounds_played > before.sounds_played,
      `${fired} objects spawned, ${held.sounds_played - before.sounds_played} sounds while held`);

    // The tab goes to the background and comes back.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    const scaleBefore = (await report(page)).time_scale;
    await setHidden(true);
    const h1 = await report(page);
    await sleep(1000);
    const h2 = await report(page);
    const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none");
    check("a hidden tab pauses the game and its audio", h1.time_scale === 0 && h2.game_time === h1.game_time &&
      h2.frames > h1.frames && audio !== "running",
      `time scale ${h1.time_scale}, game time ${h1.game_time.toFixed(3)} → ${h2.game_time.toFixed(3)}, audio ${audio}`);
    await setHidden(false);
    await sleep(500);
    const v = await report(page);
    const panel = await page.evaluate(() => window.corvane.find("Resume"));
    check("showing the tab again comes back to the level's pause panel", panel !== null && v.time_scale === 0,
      `pause panel ${panel ? "shown" : "not shown"}, time scale ${v.time_scale}`);
    await tap("Resume", 5000).catch(() => {});
    await sleep(300);
    const resumed = await report(page);
    check("Resume plays on", resumed.time_scale === scaleBefore && resumed.game_time > v.game_time,
      `time scale ${resumed.time_scale}, game time ${v.game_time.toFixed(3)} → ${resumed.game_time.toFixed(3)}`);

    // Android's back gesture walks the page's history: it arrives as the back key and pauses.
    await page.evaluate(() => history.back());
    const backPanel = await page.waitForFunction(() => window.corvane.find("Resume"), null, { timeout: 5000, polling: 100 })
      .then(() => true, () => false);
    const stayed = page.url().includes("/corvane.html");
    check("the back gesture pauses the level and stays on the page", backPanel && stayed,
      `pause panel ${backPanel ? "shown" : "not shown"}, at ${page.url()}`);
    await tap("Resume", 5000).catch(() => {});
    check("no errors on the page", errors.length === 0, errors.join(" | "));

    // The game's own writes (the privacy answer, the owned and selected aircraft) survive a reload:
    // the menu comes back without the privacy prompt.
    await page.evaluate(() => window.corvane.saved());
    await page.goto(`${origin}/corvane.html?seed=1`);
    await page.waitForFunction(() => window.corvane && window.corvane.firstFrameMs() !== null, null, { timeout: 120000 });
    await page.waitForFunction(() => window.corvane.find("Play"), null, { timeout: 20000, polling: 100 }).catch(() => {});
    const again = await report(page);
    const prompt = await page.evaluate(() => window.corvane.find("AgreePrivacypolicy"));
    check("after a reload the menu remembers the privacy answer", prompt === null && again.prefs.privacypolicy === 1 &&
      again.prefs.weapon0 === 1, `prompt ${prompt ? "shown" : "not shown"}, prefs ${JSON.stringify(again.prefs)}`);
    await context.close();
  }

  // Frames per second flying in the range at the phone's size, over five seconds.
  {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 1,
      hasTouch: true, isMobile: true });
    const { page } = await openPage(context, "?scene=range");
    await sleep(1000);
    const a = await report(page);
    await sleep(5000);
    const b = await report(page);
    figures.rangePhoneFps = (b.frames - a.frames) / ((b.wall_ms - a.wall_ms) / 1000);
    await context.close();
  }

  // 3. Saved progress: written by the prefs tool in one visit, read by the game after a reload.
  {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
    await setCoinsByScript(context, 777);
    const page = await context.newPage();
    await page.goto(`${origin}/corvane.html?scene=range`);
    await page.waitForFunction(() => window.corvane && window.corvane.firstFrameMs() !== null, null, { timeout: 120000 });
    const r = await report(page);
    check("a saved setting survives a reload", r.prefs && r.prefs.Coins === 777, `prefs ${JSON.stringify(r.prefs)}`);
    await context.close();
  }

  // 4. The menu's Exit cannot close a tab: the page says the game has closed instead.
  {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
    const { page } = await openPage(context, "");
    for (const name of ["AgreePrivacypolicy", "Exit", "Exityes"]) {
      const at = await (await page.waitForFunction((n) => window.corvane.find(n), name, { timeout: 20000, polling: 100 })).jsonValue();
      await page.touchscreen.tap(at.x, at.y);
    }
    await page.waitForFunction(() => window.corvane.report().running === false, null, { timeout: 20000 });
    const notice = await page.evaluate(() => document.getElementById("error").style.display === "flex" &&
      document.getElementById("error-text").textContent);
    check("after Exit the page says the game has closed", typeof notice === "string" && /closed/.test(notice), String(notice));
    await context.close();
  }

  // 5. A link carries only scene, seed and input: each of these is refused with one line, the game
  //    does not start, and the saved progress stays as it was.
  {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
    await setCoinsByScript(context, 777);
    const cases = [
      ["?args=prefs%20reset", null],
      ["?args=prefs%20set%20Coins%202147483647", null],
      ["?scene=range&trace=Player&trace-out=/saved/corvane/prefs.sqlite3", null],
      ["?scene=range&report=/saved/corvane/prefs.sqlite3", null],
      ["?scene=range&screenshot=/saved/corvane/prefs.sqlite3", null],
      ["?data-dir=/tmp/elsewhere", null],
      ["?seconds=1", null],
      ["?input=http://example.invalid/fire.jsonl", null],
      // Scripts on the page may pass more options, but write only inside /out.
      ["?scene=range", ["--trace", "Player", "--trace-out", "/saved/corvane/prefs.sqlite3"]],
      ["?scene=range", ["--report", "/out/../saved/corvane/prefs.sqlite3"]],
    ];
    const failures = [];
    for (const [query, args] of cases) {
      const page = await context.newPage();
      if (args) await page.addInitScript((a) => { window.corvaneArguments = a; }, args);
      await page.goto(`${origin}/corvane.html${query}`);
      const line = await page.waitForFunction(() => document.getElementById("error").style.display === "flex" &&
        document.getElementById("error-text").textContent, null, { timeout: 60000 }).then((h) => h.jsonValue(), () => null);
      await sleep(300);
      const started = await page.evaluate(() => window.corvane && window.corvane.firstFrameMs() !== null);
      if (typeof line !== "string" || /\n/.test(line) || line.length > 200 || started)
        failures.push(`${query}${args ? " " + args.join(" ") : ""}: ${line === null ? "no line" : JSON.stringify(line)}${started ? ", the game started" : ""}`);
      await page.close();
    }
    const { page } = await openPage(context, "?scene=range");
    const r = await report(page);
    check("links that would edit saves or write files are refused with one line", failures.length === 0 &&
      r.prefs && r.prefs.Coins === 777, `${failures.join("; ") || `${cases.length} refused`}; Coins ${r.prefs && r.prefs.Coins}`);
    await context.close();
  }

  // 6. An app: the manifest and its icons, the service worker, and a reload with the network gone.
  {
    let manifest = null;
    try { manifest = JSON.parse(fs.readFileSync(path.join(buildDir, "corvane.webmanifest"), "utf8")); } catch (e) { /* reported below */ }
    const icons = (manifest && manifest.icons || []).map((i) => [i.sizes, pngSize(path.join(buildDir, i.src))]);
    const has = (n) => icons.some(([sizes, px]) => sizes === `${n}x${n}` && px && px[0] === n && px[1] === n);
    check("the manifest names the app, runs full screen in landscape and has icons at 192 and 512", manifest !== null &&
      manifest.name === "Corvane" && manifest.short_name && manifest.display === "fullscreen" &&
      manifest.orientation === "landscape" && /^#[0-9a-f]{6}$/i.test(manifest.theme_color || "") &&
      manifest.start_url && has(192) && has(512), JSON.stringify(icons));

    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
    const { page, errors } = await openPage(context, "?seed=1");
    const linked = await page.evaluate(() => (document.querySelector("link[rel=manifest]") || {}).href || null);
    const controlled = await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null,
      null, { timeout: 60000 }).then(() => true, () => false);
    check("the page links its manifest and a service worker takes it over", linked === `${origin}/corvane.webmanifest` && controlled,
      `manifest ${linked}, controlled ${controlled}`);
    await context.setOffline(true);
    // A file the worker does not keep: only the network could answer.
    const offline = await page.evaluate(() => fetch("fixtures/fire.jsonl", { cache: "no-store" }).then(() => "reached", () => "unreachable"));
    await page.reload();
    const back = await page.waitForFunction(() => window.corvane && window.corvane.firstFrameMs() !== null &&
      (window.corvane.find("AgreePrivacypolicy") || window.corvane.find("Play")), null, { timeout: 60000, polling: 100 })
      .then(() => true, () => false);
    check("with the network gone a reload starts the game to its menu", back && offline === "unreachable",
      `network ${offline}, menu ${back ? "shown" : "not shown"}${errors.length ? ", errors: " + errors.join(" | ") : ""}`);
    await context.setOffline(false);

    // A new version: it installs beside the running one, the page says so, and the next start runs it.
    const sw = path.join(buildDir, "sw.js");
    const original = fs.readFileSync(sw, "utf8");
    try {
      fs.writeFileSync(sw, original.replace(/const VERSION = "([^"]*)"/, 'const VERSION = "$1-next"'));
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      const told = await page.waitForFunction(() => /update/i.test(document.getElementById("toast").textContent) &&
        document.getElementById("toast").classList.contains("on"), null, { timeout: 60000 }).then(() => true, () => false);
      const before = await page.evaluate(() => caches.keys());
      await page.reload();
      await page.waitForFunction(() => window.corvane && window.corvane.firstFrameMs() !== null, null, { timeout: 60000 });
      const after = await page.waitForFunction(() => caches.keys().then((k) => k.length === 1 && /-next$/.test(k[0]) ? k : null),
        null, { timeout: 30000, polling: 200 }).then((h) => h.jsonValue(), () => null);
      // Before the start the running version's copy is still there; after it only the new one.
      check("an update waits with a notice and runs from the next start", told && before.some((k) => !/-next$/.test(k)) && after !== null,
        `notice ${told ? "shown" : "not shown"}, caches ${JSON.stringify(before)} → ${JSON.stringify(after)}`);
    } finally {
      fs.writeFileSync(sw, original);
    }
    await context.close();
  }

  // 7. The server sends the precompressed copies with the file's own type; the page's size.
  {
    const wasm = fs.statSync(path.join(buildDir, "corvane.wasm")).size;
    const br = await fetchRaw("corvane.wasm", "gzip, deflate, br");
    const gz = await fetchRaw("corvane.wasm", "gzip");
    const plain = await fetchRaw("corvane.wasm", "");
    const ok = (r, coding, file) => r.status === 200 && r.headers["content-type"] === "application/wasm" &&
      (r.headers["content-encoding"] || "") === coding && /accept-encoding/i.test(r.headers.vary || "") &&
      r.length === fs.statSync(path.join(buildDir, file)).size;
    check("the server sends .br, .gz or the plain file as the browser accepts, typed and with Vary",
      ok(br, "br", "corvane.wasm.br") && ok(gz, "gzip", "corvane.wasm.gz") && ok(plain, "", "corvane.wasm"),
      `br ${br.length}, gzip ${gz.length}, plain ${plain.length} of ${wasm} bytes`);
    const files = ["corvane.html", "corvane.js", "corvane.wasm", "corvane.data"];
    const gzTotal = files.reduce((n, f) => n + fs.statSync(path.join(buildDir, f + ".gz")).size, 0);
    const brTotal = files.reduce((n, f) => n + fs.statSync(path.join(buildDir, f + ".br")).size, 0);
    figures.gzMB = gzTotal / 1048576;
    figures.brMB = brTotal / 1048576;
    check("the page is at most 1.5 MB with gzip", gzTotal <= 1.5 * 1048576,
      `${figures.gzMB.toFixed(2)} MB gzipped (the .gz copies the server sends), ${figures.brMB.toFixed(2)} MB with brotli`);
  }

  // The first menu frame after navigation, in fresh contexts (nothing cached, no service worker).
  {
    const ms = [];
    for (let i = 0; i < 5; i++) {
      const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 1,
        hasTouch: true, isMobile: true });
      const { page } = await openPage(context, "?seed=1");
      ms.push(await page.evaluate(() => window.corvane.firstFrameMs()));
      await context.close();
    }
    ms.sort((a, b) => a - b);
    figures.firstFrameMedian = ms[2];
    figures.firstFrameAll = ms.map((m) => m.toFixed(0)).join(", ");
  }
} catch (e) {
  check("the browser test ran to its end", false, String(e && e.stack || e));
} finally {
  await browser.close();
  serve.kill();
}

const sizes = ["corvane.html", "corvane.js", "corvane.wasm", "corvane.data"].map((f) => fs.statSync(path.join(buildDir, f)).size);
console.log(`INFO download ${(sizes.reduce((x, y) => x + y, 0) / 1048576).toFixed(2)} MB ` +
  `(html ${sizes[0]}, js ${sizes[1]}, wasm ${sizes[2]}, data ${sizes[3]} bytes)`);
console.log(`INFO first menu frame: median ${figures.firstFrameMedian?.toFixed(0)} ms after navigation of 5 fresh ` +
  `contexts (${figures.firstFrameAll}); headless Chromium, 844x390, software GL, loopback, ` +
  `load average ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`);
console.log(`INFO first menu frame ${figures.firstFrameMs?.toFixed(0)} ms after navigation; ` +
  `range fps: phone ${figures.rangePhoneFps?.toFixed(1)}, scripted 1280x720 ${figures.rangeScriptedFps?.toFixed(1)}`);
const passed = results.filter(Boolean).length;
console.log(`browser: ${passed} passed, ${results.length - passed} failed`);
process.exit(results.length && passed === results.length ? 0 : 1);
