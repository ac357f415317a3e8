// Plays the browser build in headless Chromium and checks what a phone player would see:
//   - the weapons range with the fire script, at the native build's screen size, destroys the same
//     targets at the same physics ticks as the native build (and says whether the traces match);
//   - on a phone-sized touch screen the menu comes up and a player taps through the privacy prompt,
//     Play, Select, Continue, Play level and the level's start; holding the fire zone fires; the tab
//     being hidden pauses the game and showing it resumes;
//   - the game's saved settings, and one written by the prefs tool, survive a reload (IndexedDB);
//   - the menu's Exit leaves a notice, as a page cannot close its tab.
// Prints one line per check and "N passed, N failed". Environment: CORVANE_WEB_BUILD (build-web),
// CORVANE_NATIVE (build/corvane), CORVANE_SHOTS (where screenshots go), CHROMIUM (/usr/bin/chromium).
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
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

// --- a static server for the page and the input scripts, on the loopback address only -----------
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".jsonl": "text/plain" };
function serveFile(res, base, rel) {
  const file = path.resolve(base, "." + path.posix.normalize("/" + rel));
  if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end("not found");
    return;
  }
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
    "Cache-Control": "no-store" });
  fs.createReadStream(file).pipe(res);
}
const server = http.createServer((req, res) => {
  const url = new URL(req.url, "http://localhost");
  const p = decodeURIComponent(url.pathname);
  if (p.startsWith("/fixtures/")) serveFile(res, fixtures, p.slice("/fixtures".length));
  else serveFile(res, buildDir, p);
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const origin = `http://127.0.0.1:${server.address().port}`;

// --- Chromium --------------------------------------------------------------------------------------
const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  chromiumSandbox: !asRoot,  // the sandbox cannot start as root; everyone else keeps it
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader",
    "--autoplay-policy=no-user-gesture-required"],
});

async function openPage(context, query) {
  const page = await context.newPage();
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
    const q = `?scene=range&seed=1&seconds=${seconds}&input=/fixtures/fire.jsonl` +
      `&trace=${["Player", ...targets].join(",")}&trace-out=/tmp/trace.jsonl`;
    const { page, errors } = await openPage(context, q);
    await page.waitForFunction(() => window.corvane.report().running === false, null, { timeout: 300000 });
    const web = await report(page);
    const webTrace = await page.evaluate(() => window.corvane.readFile("/tmp/trace.jsonl"));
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
    check("showing the tab again resumes", v.time_scale === scaleBefore && v.game_time > h2.game_time,
      `time scale ${v.time_scale}, game time ${v.game_time.toFixed(3)}`);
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
    const page = await context.newPage();
    await page.goto(`${origin}/corvane.html?args=prefs set Coins 777`);
    await page.waitForFunction(() => window.corvane && typeof FS !== "undefined", null, { timeout: 60000 });
    await page.waitForTimeout(500);
    await page.evaluate(() => window.corvane.saved());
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
} catch (e) {
  check("the browser test ran to its end", false, String(e && e.stack || e));
} finally {
  await browser.close();
  server.close();
}

const sizes = ["corvane.html", "corvane.js", "corvane.wasm", "corvane.data"].map((f) => fs.statSync(path.join(buildDir, f)).size);
console.log(`INFO download ${(sizes.reduce((x, y) => x + y, 0) / 1048576).toFixed(2)} MB ` +
  `(html ${sizes[0]}, js ${sizes[1]}, wasm ${sizes[2]}, data ${sizes[3]} bytes)`);
console.log(`INFO first menu frame ${figures.firstFrameMs?.toFixed(0)} ms after navigation; ` +
  `range fps: phone ${figures.rangePhoneFps?.toFixed(1)}, scripted 1280x720 ${figures.rangeScriptedFps?.toFixed(1)}`);
const passed = results.filter(Boolean).length;
console.log(`browser: ${passed} passed, ${results.length - passed} failed`);
process.exit(results.length && passed === results.length ? 0 : 1);
