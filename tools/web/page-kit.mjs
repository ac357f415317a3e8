// What the browser scripts share: the page's own server and headless Chromium as they start them.
import { chromium } from "playwright-core";
import { spawn } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

/// Starts tools/web/serve.py on a free loopback port; resolves to { serve, origin } once it listens.
export function startServe(root, extraArgs = []) {
  const serve = spawn("python3", [path.join(repo, "tools/web/serve.py"), "--port", "0", "--bind", "127.0.0.1",
    "--root", root, ...extraArgs], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    let text = "";
    serve.stdout.on("data", (d) => {
      text += d;
      const m = /serving (http:\/\/[^/\s]+)\//.exec(text);
      if (m) resolve({ serve, origin: m[1] });
    });
    serve.on("exit", (code) => reject(new Error(`serve.py exited ${code}`)));
  });
}

/// Headless Chromium with software WebGL (SwiftShader), the same for every measure and check.
export function launchChromium(extraArgs = []) {
  const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
  return chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    chromiumSandbox: !asRoot,  // the sandbox cannot start as root; everyone else keeps it
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader", ...extraArgs],
  });
}
