// Where the time to the browser page's first menu frame goes: N fresh contexts (nothing cached, no
// service worker) open the page on a phone-sized touch screen (844x390) in headless Chromium
// (software GL), served by tools/web/serve.py on loopback. For each run it prints, in ms after
// navigation start, when each file arrived (resource timing), when the wasm was compiled and
// instantiated, and the page's own "corvane ..." marks (page.js and the game's start), then the
// median of each column.
//   node tools/web/first-frame.mjs [--runs 5] [--trace FILE] [--profile FILE] [--json FILE]
// --trace writes a Chrome trace (performance panel) of one more run, --profile a CPU profile of the
// page's main thread (.cpuprofile; build with -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs to see the
// game's function names), and --json the figures.
// Environment: CORVANE_WEB_BUILD (build-web; several, comma-separated, are run in turn, one run of
// each per round, so that a busy machine weighs on all alike), CHROMIUM (/usr/bin/chromium). Pin it for timing:
// `taskset -c LIST node ...` (the server and the browser inherit the CPUs).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launchChromium, repo, startServe } from "./page-kit.mjs";

const buildDirs = (process.env.CORVANE_WEB_BUILD || path.join(repo, "build-web")).split(",").map((d) => path.resolve(d));
const option = (name, def) => {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : def;
};
const runs = Math.max(1, parseInt(option("--runs", "5"), 10) || 5);
const traceFile = option("--trace", "");
const jsonFile = option("--json", "");
const profileFile = option("--profile", "");

// One server per build.
const started = await Promise.all(buildDirs.map((dir) => startServe(dir)));
const servers = started.map((x) => x.serve);
const origins = started.map((x) => x.origin);

const browser = await launchChromium(["--autoplay-policy=no-user-gesture-required"]);

// Before the page's scripts: when WebAssembly compiles and instantiates, as marks.
function watchWasm() {
  const wrap = (name) => {
    const f = WebAssembly[name];
    if (!f) return;
    WebAssembly[name] = function (...a) {
      performance.mark(`wasm ${name} start`);
      return f.apply(this, a).then((r) => { performance.mark(`wasm ${name} done`); return r; });
    };
  };
  ["instantiateStreaming", "instantiate", "compileStreaming", "compile"].forEach(wrap);
}

async function oneRun(origin, trace, profile) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 1,
    hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.addInitScript(watchWasm);
  let cdp = null;
  if (profile) {
    cdp = await context.newCDPSession(page);
    await cdp.send("Profiler.enable");
    await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
    await cdp.send("Profiler.start");
  }
  if (trace) await browser.startTracing(page, { path: trace, screenshots: false,
    categories: ["devtools.timeline", "disabled-by-default-devtools.timeline", "blink.user_timing", "v8", "v8.wasm",
      "disabled-by-default-v8.compile", "gpu", "loading", "netlog", "toplevel"] });
  await page.goto(`${origin}/corvane.html?seed=1`);
  await page.waitForFunction(() => window.corvane && window.corvane.firstFrameMs() !== null, null, { timeout: 120000 });
  if (trace) await browser.stopTracing();
  if (cdp) fs.writeFileSync(profile, JSON.stringify((await cdp.send("Profiler.stop")).profile));
  const row = await page.evaluate(() => {
    const out = { "first frame": window.corvane.firstFrameMs() };
    const nav = performance.getEntriesByType("navigation")[0];
    if (nav) out["html"] = nav.responseEnd;
    for (const r of performance.getEntriesByType("resource")) {
      const name = r.name.split("/").pop().split("?")[0];
      if (/^corvane\.(js|wasm|data)$/.test(name)) out[name.replace("corvane.", "")] = r.responseEnd;
    }
    for (const m of performance.getEntriesByType("mark")) if (!(m.name in out)) out[m.name] = m.startTime;
    return out;
  });
  await context.close();
  return row;
}

const rowsOf = buildDirs.map(() => []);
try {
  for (let i = 0; i < runs; i++)
    for (let b = 0; b < buildDirs.length; b++) rowsOf[b].push(await oneRun(origins[b], null, null));
  if (traceFile) {
    const r = await oneRun(origins[0], traceFile, null);
    console.log(`trace of one more run (first frame ${r["first frame"].toFixed(0)} ms): ${traceFile}`);
  }
  if (profileFile) {
    const r = await oneRun(origins[0], null, profileFile);
    console.log(`CPU profile of one more run (first frame ${r["first frame"].toFixed(0)} ms): ${profileFile}`);
  }
} finally {
  await browser.close();
  servers.forEach((s) => s.kill());
}

const figures = {};
for (let b = 0; b < buildDirs.length; b++) figures[buildDirs[b]] = table(buildDirs[b], rowsOf[b]);
console.log(`headless Chromium, 844x390, software GL, loopback, ${runs} fresh contexts each, ` +
  `load average ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`);
if (jsonFile) fs.writeFileSync(jsonFile, JSON.stringify({ builds: figures, load: os.loadavg()[0] }, null, 1));

function table(dir, rows) {
  const names = [];
  for (const r of rows) for (const k of Object.keys(r)) if (!names.includes(k)) names.push(k);
  const at = (r, k) => (typeof r[k] === "number" ? r[k] : NaN);
  names.sort((a, b) => at(rows[0], a) - at(rows[0], b));
  const median = (v) => {
    const s = v.filter((x) => !Number.isNaN(x)).sort((a, b) => a - b);
    return s.length ? s[Math.floor(s.length / 2)] : NaN;
  };
  const w = Math.max(...names.map((n) => n.length));
  console.log(`${path.relative(process.cwd(), dir) || "."}\n${"ms after navigation".padEnd(w)}  median  ${rows.map((_, i) => `run${i + 1}`.padStart(6)).join(" ")}`);
  const medians = {};
  for (const k of names) {
    medians[k] = median(rows.map((r) => at(r, k)));
    console.log(`${k.padEnd(w)}  ${medians[k].toFixed(0).padStart(6)}  ${rows.map((r) => at(r, k).toFixed(0).padStart(6)).join(" ")}`);
  }
  return { medians, runs: rows };
}
