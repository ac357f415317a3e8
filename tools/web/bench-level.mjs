// The browser build's frame rate in the level in play, on a phone-sized page (844x390) at 1x and at
// 3x pixel density, in headless Chromium (software GL). The chase bot flies; a script presses the
// level's START as a player would. fps = frames / wall time between game time 16 s and 28 s (the
// first level: START shows at about 12 s, the bot wins it at about 33 s), read from the page's own
// report, which must still show the fight at the end. Writes {"fps1x": N, "fps3x": N} to the file named on the command line.
// Options after the file: --scales 1,3 (the densities measured), --runs N (each figure the median of
// N fresh pages, the runs listed too), --render-scale auto|P (the 3D scene's render scale; default:
// the game's own choice).
// Environment: CORVANE_WEB_BUILD (build-web), CHROMIUM (/usr/bin/chromium).
import { launchChromium } from "./page-kit.mjs";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, "../..");
const buildDir = path.resolve(process.env.CORVANE_WEB_BUILD || path.join(repo, "build-web"));
const scripts = path.join(repo, "tools/bench");
const out = process.argv[2] || "web-level.json";
const option = (name, def) => {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : def;
};
const runs = Math.max(1, parseInt(option("--runs", "1"), 10) || 1);
const renderScale = option("--render-scale", "");
const scales = option("--scales", "1,3").split(",").map(Number);  // pixel densities to measure

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".jsonl": "text/plain" };
function serveFile(res, base, rel) {
  const file = path.resolve(base, "." + path.posix.normalize("/" + rel));
  if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end("not found");
    return;
  }
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
  fs.createReadStream(file).pipe(res);
}
const server = http.createServer((req, res) => {
  const p = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
  if (p.startsWith("/bench/")) serveFile(res, scripts, p.slice("/bench".length));
  else serveFile(res, buildDir, p);
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const origin = `http://127.0.0.1:${server.address().port}`;

const browser = await launchChromium();

async function levelFps(scale) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: scale,
    hasTouch: true, isMobile: true });
  const page = await context.newPage();
  // A link may carry only scene, seed and input; the rest goes in as a script on the page would.
  const words = ["--bot", "chase", "--seconds", "100000", ...(renderScale ? ["--render-scale", renderScale] : [])];
  await page.addInitScript((w) => { window.corvaneArguments = w; }, words);
  await page.goto(`${origin}/corvane.html?scene=level&seed=1&input=/bench/start-level.jsonl`);
  const at = async (gameTime) => {
    // The report reads the game, which answers only once it has started.
    await page.waitForFunction((t) => {
      try { return window.corvane.report().game_time >= t; } catch { return false; }
    }, gameTime, { timeout: 300000, polling: 50 });
    return page.evaluate(() => ({ frames: window.corvane.report().frames, now: performance.now() }));
  };
  const a = await at(16);
  const b = await at(28);
  const ui = await page.evaluate(() => window.corvane.report().ui);
  await context.close();
  if (!ui.Enemytextfield || ui.Title) throw new Error(`the level was not in play at the end: ${JSON.stringify(ui)}`);
  return ((b.frames - a.frames) * 1000) / (b.now - a.now);
}

try {
  const median = (v) => [...v].sort((x, y) => x - y)[Math.floor(v.length / 2)];
  const result = {};
  for (const k of scales) {
    const all = [];
    for (let i = 0; i < runs; i++) all.push(await levelFps(k));
    result[`fps${k}x`] = median(all);
    if (runs > 1) result[`runs${k}x`] = all;
  }
  if (renderScale) result.renderScale = renderScale;
  fs.writeFileSync(out, JSON.stringify(result));
  console.log(JSON.stringify(result));
} finally {
  await browser.close();
  server.close();
}
