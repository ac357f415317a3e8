#!/usr/bin/env python3
"""Measures Corvane's window figures beside GL-117's deathmatch and writes bench/RESULTS.md.

Called by tools/bench.sh, which installs what this needs, builds the game in its own folder and
compiles the swap logger. Every figure is counted from outside the process under measurement:

- fps: the preloaded swap logger (tools/bench/swaplog.c) writes the time of every presented frame;
  fps is the frames between the first and the last swap inside the measured window over the time
  between them, so the whole window counts and no partial second does.
- CPU: the process's user + system time (all its threads) read from /proc at both ends of that same
  window, over the window's wall time.
- peak RSS: VmHWM from /proc at the end of the window, before the process is stopped.
- Each run ends with a screenshot of the X server's screen (Xvfb's frame buffer file) that must show
  a drawn world: a GL-117 run whose picture is black or flat, or that died at any point, is run
  again; a Corvane run must also end in its scene with its jet still flying (from its report).

The runs are interleaved (Corvane's scenes, then GL-117, round after round) so that the load of the
shared machine falls on both alike.
"""
import argparse
import json
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HZ = os.sysconf("SC_CLK_TCK")
HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 1280, 720


# --- processes and the X server ------------------------------------------------------------------
class Xvfb:
    """An X server on a free display, its screen kept in a file (XWD) that shows the current frame."""

    def __init__(self, work):
        self.fbdir = tempfile.mkdtemp(dir=work, prefix="fb-")
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", f"{W}x{H}x24", "-fbdir", self.fbdir, "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            self.display = ":" + f.readline().strip()

    def screen(self):
        return read_xwd(os.path.join(self.fbdir, "Xvfb_screen0"))

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.fbdir, ignore_errors=True)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / HZ  # utime, stime: fields 14 and 15


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def alive(proc):
    return proc.poll() is None


def sleep_while_alive(proc, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not alive(proc):
            return False
        time.sleep(min(0.1, max(0.0, end - time.monotonic())))
    return alive(proc)


# --- pictures -----------------------------------------------------------------------------------
def read_xwd(path):
    """(width, height, rows of RGB bytes) from an XWD file of a 24/32-bit TrueColor screen."""
    with open(path, "rb") as f:
        data = f.read()
    hdr = struct.unpack(">25I", data[:100])
    header_size, w, h, byte_order, bpp, bpl, ncolors = hdr[0], hdr[4], hdr[5], hdr[7], hdr[11], hdr[12], hdr[19]
    if bpp != 32:
        raise ValueError(f"{path}: {bpp} bits a pixel is not handled")
    start = header_size + ncolors * 12
    rows = []
    for y in range(h):
        line = data[start + y * bpl:start + y * bpl + w * 4]
        if byte_order == 0:  # LSB first: B, G, R, X
            rgb = bytearray(w * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        else:  # X, R, G, B
            rgb = bytearray(w * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[1::4], line[2::4], line[3::4]
        rows.append(bytes(rgb))
    return w, h, rows


def write_png(path, w, h, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def band_stats(rows, y0, y1, w):
    """Mean RGB and the number of distinct colours (sampled) of rows y0..y1."""
    n, total, colours = 0, [0, 0, 0], set()
    for y in range(y0, y1, 4):
        r = rows[y]
        for x in range(0, w, 4):
            p = r[x * 3:x * 3 + 3]
            total[0] += p[0]
            total[1] += p[1]
            total[2] += p[2]
            colours.add(p)
            n += 1
    return [c / max(n, 1) for c in total], len(colours)


def draws_world(shot, sky_over_ground=True):
    """True when the picture shows a world: neither the upper nor the lower third is black, the frame
    is far from flat (HUD, terrain shading) and, where asked (GL-117's level flight), the two thirds
    differ: sky over ground. A jet in a dive sees only ground, so Corvane's runs, whose state the
    report tells, are not asked for sky. Returns (ok, why)."""
    w, h, rows = shot
    top, top_n = band_stats(rows, 0, h // 3, w)
    low, low_n = band_stats(rows, 2 * h // 3, h, w)
    _, all_n = band_stats(rows, 0, h, w)
    diff = sum(abs(a - b) for a, b in zip(top, low))
    why = f"upper third {[round(c) for c in top]}, lower third {[round(c) for c in low]}, {all_n} colours"
    ok = (diff > 30 or not sky_over_ground) and sum(top) > 60 and sum(low) > 30 and all_n > 40
    return ok, why


# --- the games ------------------------------------------------------------------------------------
class SwapLog:
    """Reads the swap logger's file as it grows."""

    def __init__(self, path):
        self.path, self.pos, self.stamps, self.rest = path, 0, [], b""

    def poll(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.pos)
                data = f.read()
        except FileNotFoundError:
            return len(self.stamps)
        self.pos += len(data)
        data = self.rest + data
        lines = data.split(b"\n")
        self.rest = lines.pop()
        self.stamps += [int(x) / 1e9 for x in lines if x]
        return len(self.stamps)


def measure(cmd, env, work, tag, warmup, window, stop_signal=signal.SIGTERM, before=None, frames=False,
            sky_over_ground=True):
    """Runs cmd on a fresh X server; returns a dict with fps, cores, rss, the end screenshot's check
    and whether the process lived through the whole run. The warm-up and the measured window are
    seconds, or with `frames` counts of presented frames (the same stretch of the game in every
    run, whatever its speed). `before(display, proc)` runs after start (GL-117's menus) and returns
    False when the game is gone."""
    x = Xvfb(work)
    log = os.path.join(work, f"swaps-{tag}-{time.monotonic_ns()}.log")
    e = dict(os.environ, **env, DISPLAY=x.display, SWAPLOG_FILE=log, LD_PRELOAD=ARGS.shim)
    out = {"fps": float("nan"), "cores": float("nan"), "rss": float("nan"), "ok": False, "why": ""}
    err_path = log + ".err"
    err = open(err_path, "w")
    proc = subprocess.Popen(cmd, env=e, stdout=subprocess.DEVNULL, stderr=err, start_new_session=True)
    err.close()
    swaps = SwapLog(log)

    def wait(amount, limit):
        """Until `amount` seconds or frames from now; False when the process died first."""
        end = time.monotonic() + (limit if frames else amount)
        goal = swaps.poll() + amount if frames else None
        while time.monotonic() < end:
            if not alive(proc):
                return False
            if frames and swaps.poll() >= goal:
                return True
            time.sleep(0.01)
        return alive(proc) and not frames

    try:
        if before and not before(x.display, proc):
            out["why"] = "died while starting"
            return out
        if not wait(warmup, 240):
            out["why"] = "died or hung during the warm-up"
            return out
        t0, c0 = time.monotonic(), cpu_seconds(proc.pid)
        first = swaps.poll()
        if not wait(window, 240):
            out["why"] = "died or hung during the measurement"
            return out
        t1, c1 = time.monotonic(), cpu_seconds(proc.pid)
        last = swaps.poll()
        out["rss"] = peak_rss_mb(proc.pid)
        shot = x.screen()
        inside = swaps.stamps[max(first - 1, 0):last]
        out["frames"] = len(inside) - 1
        out["fps"] = (len(inside) - 1) / (inside[-1] - inside[0]) if len(inside) > 1 else float("nan")
        out["cores"] = (c1 - c0) / (t1 - t0)
        out["seconds"] = t1 - t0
        ok, why = draws_world(shot, sky_over_ground)
        write_png(os.path.join(ARGS.shots, f"{tag}.png"), *shot)
        out["ok"], out["why"] = ok, ("" if ok else "the screen shows no world: ") + why
        return out
    except (FileNotFoundError, ProcessLookupError) as err:  # it went between two looks at /proc
        out["why"] = f"died during the measurement ({err})"
        out["ok"] = False
        return out
    finally:
        if alive(proc):
            os.killpg(proc.pid, stop_signal)
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
        x.close()
        if not out["ok"]:
            with open(err_path, errors="replace") as ef:
                tail = ef.read().strip().splitlines()[-3:]
            if tail:
                out["why"] += " (its last words: " + " | ".join(tail) + ")"
        for p in (log, err_path):
            if os.path.exists(p):
                os.remove(p)


def corvane(scene, threads, paced, work, tag, data_dir):
    """One run of a Corvane scene; the level and the dogfight are flown by the chase bot (the level's
    START pressed by a script, as a player would), the menu has no jet."""
    report = os.path.join(work, f"report-{tag}.json")
    if os.path.exists(report):
        os.remove(report)
    run_data = os.path.join(work, f"data-{tag}")
    shutil.rmtree(run_data, ignore_errors=True)
    shutil.copytree(data_dir, run_data)  # what one run saves (a won level) does not change the next
    cmd = [ARGS.game, "--scene", scene, "--seed", "1", "--seconds", "100000", "--report", report,
           "--data-dir", run_data]
    if scene != "menu":
        cmd += ["--bot", "chase"]
    if scene == "level":
        cmd += ["--input", os.path.join(HERE, "start-level.jsonl")]
    if not paced:
        cmd += ["--unpaced"]
    if threads:
        cmd += ["--raster-threads", str(threads)]
    env = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "/dev/null"}
    # Frames, at 60 game frames a second: the level's START shows after about 15 s, so it is
    # measured from 25 s to 45 s of game time, before the bot's jet is first shot down (about 60 s)
    # or the level won; the menu and the dogfight from 10 s to 30 s.
    warmup = 1500 if scene == "level" else 600
    window = 1200 if not paced else int(60 * ARGS.seconds)
    r = measure(cmd, env, work, tag, warmup, window, frames=True, sky_over_ground=False)
    # Its report (written when SIGTERM closes it) says where it ended and whether its jet was down.
    try:
        with open(report) as f:
            rep = json.load(f)
        deaths = rep.get("stats", {}).get("deaths_by_tag", {})
        shown = " ".join(str(v) for v in rep.get("ui", {}).values()).upper()
        r["ui"] = shown[:120]
        if rep.get("scene") != scene:
            r["ok"], r["why"] = False, f"ended in scene {rep.get('scene')}"
        elif deaths.get("Player", 0) or "SHOT DOWN!" in shown or "JET IS DOWN" in shown:
            r["ok"], r["why"] = False, "its jet was down"
        elif scene == "level" and ("READY" in shown or "MISSION" in shown):
            r["ok"], r["why"] = False, "the level was not in play: " + shown[:80]
    except (FileNotFoundError, json.JSONDecodeError):
        if r["ok"]:
            r["ok"], r["why"] = False, "no report"
    return r


GL117_CONF = """ width = 1280
 height = 720
 bpp = 32
 fullscreen = 0
 quality = 2
 view = 50
 dithering = 1
 antialiasing = 1
 specialeffects = 1
 dynamiclighting = 1
 sound = 0
 music = 0
 controls = 1
 difficulty = 1
 brightness = 0
 physics = 0
"""


def gl117_once(threads, work, tag):
    home = os.path.join(work, "gl117home")
    os.makedirs(os.path.join(home, ".gl-117"), exist_ok=True)
    with open(os.path.join(home, ".gl-117", "conf"), "w") as f:
        f.write(GL117_CONF)  # windowed at our size, default quality and view, no sound, mouse control

    def menus(display, proc):
        # Intro, main menu, Training, Deathmatch, Start mission (positions at 1280x720).
        def xdo(*a):
            subprocess.run(["xdotool", *a], env=dict(os.environ, DISPLAY=display), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        if not sleep_while_alive(proc, 5):
            return False
        for step, pause in ((("key", "Return"), 2), (("mousemove", "200", "133", "click", "1"), 2),
                            (("mousemove", "700", "256", "click", "1"), 2),
                            (("mousemove", "860", "526", "click", "1"), 0)):
            xdo(*step)
            if not sleep_while_alive(proc, pause):
                return False
        return True

    env = {"HOME": home, "SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "/dev/null"}
    if threads:
        env["LP_NUM_THREADS"] = str(threads)
    return measure(["/usr/games/gl-117"], env, work, tag, 4, ARGS.seconds, stop_signal=signal.SIGKILL, before=menus)


def retried(what, run, tries):
    """A run that dies at any point or draws no world is run again, up to `tries` times."""
    for attempt in range(1, tries + 1):
        r = run()
        if r["ok"]:
            r["attempts"] = attempt
            return r
        print(f"bench: {what}: attempt {attempt} failed: {r['why']}", file=sys.stderr)
    r["attempts"] = tries
    return r


def headless_rss(data_dir):
    r = subprocess.run(["/usr/bin/time", "-f", "%M", ARGS.game, "--headless", "--scene", "level", "--bot", "chase",
                        "--seed", "1", "--seconds", "30", "--data-dir", data_dir],
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(r.stderr.strip().splitlines()[-1]) / 1024


def floor_rss():
    """The driver's own floor: a window that draws one lit triangle (bench/window_floor), its program
    loaded from a program folder that a first short run filled. Compiled, the program would leave
    the compiler's freed memory resident in so small a process (about 5 MB), which the game's later
    allocations take up: the floor would count memory the game does not hold."""
    exe = os.path.join(ARGS.bench_dir, "window_floor")
    if not os.path.exists(exe):
        return float("nan")
    work = tempfile.mkdtemp()
    x = Xvfb(work)
    try:
        env = dict(os.environ, DISPLAY=x.display)
        programs = os.path.join(work, "programs")
        subprocess.run([exe, "0.5", programs], env=env, capture_output=True)
        r = subprocess.run([exe, "5", programs], env=env, capture_output=True, text=True)
        return float(r.stdout.split()[-1]) if r.returncode == 0 and r.stdout.strip() else float("nan")
    finally:
        x.close()
        shutil.rmtree(work, ignore_errors=True)


# --- figures --------------------------------------------------------------------------------------
def med(xs):
    xs = [x for x in xs if x == x]
    return statistics.median(xs) if xs else float("nan")


def spread(xs):
    xs = [x for x in xs if x == x]
    return (min(xs), max(xs)) if xs else (float("nan"), float("nan"))


def f(x, d=1):
    return "—" if x != x else f"{x:.{d}f}"


def cell(rows, key, d=1):
    xs = [r[key] for r in rows if r["ok"]]
    lo, hi = spread(xs)
    return f"{f(med(xs), d)} ({f(lo, d)}–{f(hi, d)})"


def main():
    os.makedirs(ARGS.shots, exist_ok=True)
    work = tempfile.mkdtemp(prefix="corvane-bench-")
    data = os.path.join(work, "data")
    os.makedirs(data)
    # Saved settings as a returning player has them: the privacy prompt agreed (the menu shows
    # without it), the first level won (the second has three enemies, a fight that lasts past the
    # measured stretch; the first ends with one kill at about 33 s). Every run starts from a copy.
    for key, value in (("privacypolicy", "1"), ("Level", "2")):
        subprocess.run([ARGS.game, "prefs", "set", key, value, "--data-dir", data], check=True,
                       stdout=subprocess.DEVNULL)
    runs = {k: [] for k in ("menu", "level", "dogfight", "gl117", "paced")}
    load_before = open("/proc/loadavg").read().split()[:3]
    started = time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())
    for i in range(1, ARGS.runs + 1):
        print(f"bench: round {i} of {ARGS.runs}", file=sys.stderr)
        for scene in ("menu", "level", "dogfight"):
            runs[scene].append(retried(f"corvane {scene}", lambda s=scene: corvane(s, 2, False, work, f"{s}-{i}", data),
                                       ARGS.tries))
        runs["gl117"].append(retried("GL-117", lambda: gl117_once(2, work, f"gl117-{i}"), ARGS.tries))
        runs["paced"].append(retried("corvane paced dogfight",
                                     lambda: corvane("dogfight", 0, True, work, f"paced-{i}", data), ARGS.tries))
    load_after = open("/proc/loadavg").read().split()[:3]
    headless = [headless_rss(data) for _ in range(3)]
    floor = [floor_rss() for _ in range(3)]
    web = json.load(open(ARGS.web)) if ARGS.web and os.path.exists(ARGS.web) else {}
    with open(ARGS.json_out or os.devnull, "w") as jf:
        json.dump({"runs": runs, "headless": headless, "floor": floor, "web": web}, jf, indent=1)

    gl = med([r["fps"] for r in runs["gl117"] if r["ok"]])
    ratio = lambda k: med([r["fps"] for r in runs[k] if r["ok"]]) / gl if gl == gl and gl > 0 else float("nan")
    failed = {k: sum(r["attempts"] - (1 if r["ok"] else 0) for r in v) for k, v in runs.items()}
    bad = {k: sum(not r["ok"] for r in v) for k, v in runs.items()}
    floor_m = med(floor)
    rss_target = min(100.0, floor_m + 8) if floor_m == floor_m else 100.0
    mesa = os.popen("dpkg-query -W -f='${Version}' libgl1-mesa-dri").read().strip()
    commit = os.popen(f"git -C '{HERE}' log -1 --format='%h %s'").read().strip()[:72]
    lines = [
        "# Corvane window benchmark",
        "",
        f"Code: {commit}.",
        "",
        f"{started}; {os.cpu_count()} CPUs, **shared with other engineers' builds and tests while it ran**: load "
        f"average {' '.join(load_before)} before and {' '.join(load_after)} after.",
        f"Xvfb {W}x{H}x24, Mesa llvmpipe ({mesa}); "
        f"{ARGS.runs} interleaved rounds (menu, level, dogfight, GL-117, paced dogfight). Unpaced runs at 2 raster "
        "threads (`--raster-threads 2`; GL-117 with LP_NUM_THREADS=2). Corvane's unpaced runs are measured over the "
        "same stretch of each scene whatever their speed: 1200 presented frames (20 s of game time) from game time "
        "25 s in the level, 10 s in the menu and the dogfight; "
        f"the paced dogfight over frames 600 to {600 + int(60 * ARGS.seconds)}; GL-117 over {ARGS.seconds:g} s, "
        "4 s after its deathmatch starts.",
        "fps = frames between the first and last swap inside the measured window (swap times logged by a "
        "preloaded shim, the same for both games) / the time between them; CPU = user + system time of the "
        "process over the same window / its wall time; peak RSS = VmHWM at the window's end. Figures are "
        "medians with the spread (min–max) of the good runs.",
        "Corvane's level and dogfight are flown by `--bot chase` (seed 1; the level's START pressed by a script); a "
        "run counts only when it ends in its scene with its jet flying (its report: no player death, no end "
        "screen), and every run ends with a screenshot of the X screen that must show a drawn world (GL-117's: sky over "
        f"ground, which catches its black-world starts); a run that dies at any point or fails a check is run again (up to {ARGS.tries} tries).",
        "",
        "| figure | Corvane | GL-117 (deathmatch) | ratio | target |",
        "|---|---|---|---|---|",
        f"| main menu (privacy agreed), fps | {cell(runs['menu'], 'fps')} | {cell(runs['gl117'], 'fps')} | "
        f"{f(ratio('menu'), 2)} | ≥ 1.2 × GL-117 |",
        f"| level in play (bot), fps | {cell(runs['level'], 'fps')} | same runs | {f(ratio('level'), 2)} | ≥ 1.2 × GL-117 |",
        f"| dogfight (bot), fps | {cell(runs['dogfight'], 'fps')} | same runs | {f(ratio('dogfight'), 2)} | ≥ 1.2 × GL-117 |",
        f"| CPU cores busy, unpaced: menu / level / dogfight | {cell(runs['menu'], 'cores', 2)} / "
        f"{cell(runs['level'], 'cores', 2)} / {cell(runs['dogfight'], 'cores', 2)} | {cell(runs['gl117'], 'cores', 2)} | | |",
        f"| paced dogfight (bot, the game's own raster threads): fps; cores | {cell(runs['paced'], 'fps')}; "
        f"{cell(runs['paced'], 'cores', 2)} | — | | 60, ≤ 1.0 |",
        f"| peak RSS windowed, level (MB) | {cell(runs['level'], 'rss', 0)} | {cell(runs['gl117'], 'rss', 0)} | | "
        f"≤ {f(rss_target, 0)} |",
        f"| peak RSS of the driver's floor: a window with one lit triangle (MB) | {f(floor_m, 0)} | — | | |",
        f"| peak RSS headless, level (MB) | {f(med(headless), 0)} | — | | |",
    ]
    if web:
        spread = "; ".join(f"{k}x runs " + ", ".join(f(x) for x in web[f"runs{k}x"])
                           for k in (1, 3) if f"runs{k}x" in web)
        lines.append(f"| browser (headless Chromium, SwiftShader, `--disable-gpu`), level in play at 844x390 (chase bot, "
                     f"automatic render scale): median fps at 1x / 3x | "
                     f"{f(web.get('fps1x', float('nan')))} / {f(web.get('fps3x', float('nan')))}"
                     f"{' (' + spread + ')' if spread else ''} | — | | 3x ≥ 55 |")
    else:
        lines.append("| browser, level in play at 844x390: fps at 1x / 3x | not run (no browser build) | — | | |")
    lines += ["", "Runs that failed their check and were run again: " +
              ", ".join(f"{k} {failed[k]}" for k in runs) + "; runs still failing after every try (left out): " +
              ", ".join(f"{k} {bad[k]}" for k in runs) + "."]
    extra = ARGS.append and open(ARGS.append).read()
    with open(ARGS.out, "w") as out:
        out.write("\n".join(lines) + "\n" + (("\n" + extra) if extra else ""))
    print("\n".join(lines))
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    p = argparse.ArgumentParser()
    p.add_argument("--game", required=True)
    p.add_argument("--bench-dir", required=True)
    p.add_argument("--shim", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--shots", required=True)
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--seconds", type=float, default=15)
    p.add_argument("--warmup", type=float, default=4)
    p.add_argument("--tries", type=int, default=4)
    p.add_argument("--web", help="JSON with the browser figures (fps1x, fps3x)")
    p.add_argument("--append", help="Markdown appended to the report (the single-thread benchmarks)")
    p.add_argument("--json-out")
    ARGS = p.parse_args()
    main()
