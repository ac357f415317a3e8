#!/usr/bin/env python3
"""Checks screen layouts from the run report's `screen` block and `gui` list.

Rules, at every size and screen (sizes in points: device pixels / density):
  - every control (an element a tap reaches) other than a touch zone is >= 44 pt on its shorter side;
  - no two controls overlap (a control lying inside a touch zone is the zone's exception: it takes
    the taps there);
  - nothing drawn after a control covers more than a tenth of it, unless it lies inside it;
  - text is >= 10 pt.

  tools/check_layout.py --corvane build/corvane [--jobs 4] [--keep DIR]   runs the game headless at
      four sizes x four screens (main menu, hangar, level in play flown by the chase bot, its pause
      panel) and checks each report
      [--shots DIR]  the same runs in a window (offscreen), each screen's last frame saved in DIR
  tools/check_layout.py REPORT.json...                                      checks reports as they are
Exit 0 when every layout passes; 1 with one line per fault, naming the elements.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

MIN_CONTROL_PT = 44.0
MIN_TEXT_PT = 10.0
COVER_LIMIT = 0.10
EPS = 0.5  # device pixels: rounding of the report's rectangles

SIZES = ["2532x1170@3", "2400x1080@2.625", "2048x1536@2", "1280x720@1"]

# name: (scene, seconds, script lines, bot)
SCREENS = {
    "menu": ("menu", 3, [{"t": 1, "press": "AgreePrivacypolicy", "within": 5}], False),
    "hangar": ("menu", 4, [{"t": 1, "press": "AgreePrivacypolicy", "within": 5},
                           {"t": 2, "press": "Play", "within": 5}], False),
    "privacy": ("menu", 1, [], False),
    "settings": ("menu", 4, [{"t": 1, "press": "AgreePrivacypolicy", "within": 5},
                             {"t": 2, "press": "Setting", "within": 5}], False),
    "levelselect": ("menu", 5, [{"t": 1, "press": "AgreePrivacypolicy", "within": 5},
                                {"t": 2, "press": "Play", "within": 5},
                                {"t": 3, "press": "Playweapon", "within": 5}], False),
    "level": ("level", 22, [{"t": 10, "press": "StartGame", "within": 10}], True),
    "pause": ("level", 21, [{"t": 10, "press": "StartGame", "within": 10},
                            {"t": 20, "press": "Pause", "within": 5}], True),
}


def area(r):
    return max(0.0, r[2]) * max(0.0, r[3])


def intersection(a, b):
    w = min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0])
    h = min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1])
    return (w, h) if w > 0 and h > 0 else (0.0, 0.0)


def inside(inner, outer):
    return (inner[0] >= outer[0] - EPS and inner[1] >= outer[1] - EPS and
            inner[0] + inner[2] <= outer[0] + outer[2] + EPS and inner[1] + inner[3] <= outer[1] + outer[3] + EPS)


def describe(e):
    text = e.get("text")
    label = "'%s' %s" % (e.get("owner", "?"), e.get("kind", "?"))
    if text:
        label += " \"%s\"" % (text if len(text) <= 40 else text[:37] + "...")
    return label


def visible(e):
    # A text element with nothing to show draws nothing.
    return not (e.get("kind") in ("text", "label") and not e.get("text"))


def check(report, where=""):
    """Returns the faults of one report's layout as lines."""
    faults = []
    screen = report.get("screen")
    gui = report.get("gui")
    prefix = (where + ": ") if where else ""
    if not isinstance(screen, dict) or not isinstance(gui, list):
        return [prefix + "the report has no `screen` block or `gui` list"]
    density = float(screen.get("density", 1)) or 1.0
    pt = lambda px: px / density
    controls = [(i, e) for i, e in enumerate(gui) if e.get("tap")]
    for _, c in controls:
        if c.get("kind") == "zone":
            continue
        short = pt(min(c["rect"][2], c["rect"][3]))
        if short < MIN_CONTROL_PT - 1e-6:
            faults.append("%s%s is %.1f pt on its shorter side (a control needs %g pt) at %s" %
                          (prefix, describe(c), short, MIN_CONTROL_PT, fmt(c["rect"])))
    for n, (i, a) in enumerate(controls):
        for j, b in controls[n + 1:]:
            w, h = intersection(a["rect"], b["rect"])
            if w <= EPS or h <= EPS:
                continue
            if (a.get("kind") == "zone" and inside(b["rect"], a["rect"])) or \
               (b.get("kind") == "zone" and inside(a["rect"], b["rect"])):
                continue
            faults.append("%scontrols overlap: %s at %s and %s at %s" %
                          (prefix, describe(a), fmt(a["rect"]), describe(b), fmt(b["rect"])))
    for i, c in controls:
        ca = area(c["rect"])
        if ca <= 0:
            continue
        for e in gui[i + 1:]:
            if not visible(e) or inside(e["rect"], c["rect"]):
                continue
            w, h = intersection(e["rect"], c["rect"])
            if w * h > COVER_LIMIT * ca:
                faults.append("%s%s drawn over %s covers %.0f%% of it (%s over %s)" %
                              (prefix, describe(e), describe(c), 100 * w * h / ca, fmt(e["rect"]), fmt(c["rect"])))
    for e in gui:
        if "font_px" in e and e.get("text") and pt(e["font_px"]) < MIN_TEXT_PT - 1e-6:
            faults.append("%s%s has text %.1f pt tall (text needs %g pt)" %
                          (prefix, describe(e), pt(e["font_px"]), MIN_TEXT_PT))
    return faults


def fmt(r):
    return "[%s]" % ", ".join("%g" % round(v, 1) for v in r)


def run_one(corvane, size, name, keep, shots=None):
    scene, seconds, script, bot = SCREENS[name]
    with tempfile.TemporaryDirectory(prefix="corvane-layout-") as tmp:
        script_file = os.path.join(tmp, "input.jsonl")
        with open(script_file, "w") as f:
            for line in script:
                f.write(json.dumps(line) + "\n")
        report_file = os.path.join(keep, "%s-%s.json" % (name, size.replace("@", "at"))) if keep else \
            os.path.join(tmp, "report.json")
        cmd = [corvane, "--headless", "--scene", scene, "--seconds", str(seconds), "--seed", "1", "--screen", size,
               "--data-dir", os.path.join(tmp, "data"), "--input", script_file, "--report", report_file]
        if bot:
            cmd += ["--bot", "chase"]
        env = dict(os.environ)
        if shots:
            # The same run in a window (offscreen Mesa), its last frame saved.
            cmd.remove("--headless")
            cmd += ["--screenshot", os.path.join(shots, "%s-%s.png" % (name, size.replace("@", "at")))]
            env.setdefault("SDL_VIDEODRIVER", "offscreen")
            env.setdefault("SDL_AUDIODRIVER", "dummy")
        done = subprocess.run(cmd, capture_output=True, text=True, env=env)
        where = "%s %s" % (size, name)
        if done.returncode != 0:
            return ["%s: the run failed (exit %d): %s" % (where, done.returncode, done.stderr.strip()[-300:])]
        with open(report_file) as f:
            return check(json.load(f), where)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("reports", nargs="*", help="report files to check instead of running the game")
    ap.add_argument("--corvane", help="the game to run at every size and screen")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--keep", help="a folder to keep the reports in")
    ap.add_argument("--shots", help="run in a window instead and save each screen's last frame here")
    ap.add_argument("--sizes", default=",".join(SIZES))
    ap.add_argument("--screens", default=",".join(SCREENS))
    a = ap.parse_args(argv)
    faults = []
    if a.reports:
        for path in a.reports:
            with open(path) as f:
                faults += check(json.load(f), path)
        checked = len(a.reports)
    elif a.corvane:
        for d in (a.keep, a.shots):
            if d:
                os.makedirs(d, exist_ok=True)
        jobs = [(s, n) for s in a.sizes.split(",") for n in a.screens.split(",")]
        for s, n in jobs:
            if n not in SCREENS:
                ap.error("unknown screen '%s' (one of %s)" % (n, ", ".join(SCREENS)))
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
            for result in pool.map(lambda j: run_one(a.corvane, j[0], j[1], a.keep, a.shots), jobs):
                faults += result
        checked = len(jobs)
    else:
        ap.error("give report files or --corvane")
    for line in faults:
        print(line)
    print("layout check: %d layout(s), %d fault(s)" % (checked, len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
