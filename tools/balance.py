#!/usr/bin/env python3
"""Balancing runs: one scene, headless, over many seeds in parallel, one table.

usage: tools/balance.py SCENE [--seeds N] [--seconds S] (--input SCRIPT | --bot chase|novice | --straight)
                        [--from-start] [--ads K=V,...] [--assets DIR] [--jobs J] [--binary PATH]
       tools/balance.py --fight [--seeds N] [--assets DIR] [--jobs J] [--binary PATH]

Per seed: hits on the player (damage messages it received), its hit points at the end, whether it
is alive, kills credited to it, enemy deaths, and the game times of the first hit on the player,
of the player's first kill and of its death; then the median and the spread (lowest to highest) of
each column.

--from-start presses the level's START button as soon as it shows, runs S seconds of play after
it, and counts every time from that press (the loading wait and the frozen READY panel come
before). --straight flies the jet with no input at all: straight on, at the throttle it starts with.

--fight is the level's fight check: level 1 (a fresh save), no ads, from the START press, flown by
the chase bot, straight and by the novice bot; it prints the three tables and how many seeds meet
each goal:
  chase bot: a kill within 30 s on at least 15 of 20 seeds;
  straight:  alive at 30 s on at least 18 of 20, hit within 30 s on at least 15 of 20;
  novice:    a first kill within 60 s on most seeds, alive at 30 s.
"""
import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The level's loading wait (10 s) and the READY panel's 2 s before START shows, with a margin.
START_WAIT = 14.0


def run_seed(run, seed, workdir):
    tag = f"{run['label']}-{seed}".replace(" ", "_").replace("/", "_")
    report = os.path.join(workdir, f"{tag}.json")
    seconds = run["seconds"] + (START_WAIT if run["from_start"] else 0.0)
    cmd = [run["binary"], "--headless", "--scene", run["scene"], "--seconds", f"{seconds:g}",
           "--seed", str(seed), "--data-dir", os.path.join(workdir, f"data-{tag}"), "--report", report]
    if run.get("ads"):
        cmd += ["--ads", run["ads"]]
    if run.get("assets"):
        cmd += ["--assets", run["assets"]]
    if run.get("script"):
        cmd += ["--input", run["script"]]
    if run.get("bot"):
        cmd += ["--bot", run["bot"]]
    done = subprocess.run(cmd, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"seed {seed}: corvane exited {done.returncode}: {done.stderr.strip()}")
    with open(report) as f:
        r = json.load(f)
    stats = r.get("stats", {})
    player = r.get("player", {})
    origin = 0.0
    if run["from_start"]:
        origin = r.get("mission", {}).get("play_started_at")
        if origin is None:
            raise RuntimeError(f"seed {seed}: START was never pressed (no mission start in the report)")

    def since(t):
        return None if t is None else t - origin

    return {
        "seed": seed,
        "hits": stats.get("damage_messages_by_tag", {}).get("Player", 0),
        "hp": player.get("hp"),
        "alive": player.get("alive"),
        "kills": stats.get("kills_by_player", 0),
        "enemy_deaths": stats.get("deaths_by_tag", {}).get("Enemy", 0),
        "first_hit": since(stats.get("first_damage_time_by_tag", {}).get("Player")),
        "first_kill": since(stats.get("first_kill_time")),
        "death": since(stats.get("first_death_time_by_tag", {}).get("Player")),
    }


def fmt(v, digits=1):
    if v is None:
        return "-"
    if isinstance(v, bool):
        return "yes" if v else "no"
    if isinstance(v, float):
        return f"{v:.{digits}f}"
    return str(v)


COLS = [("seed", "seed"), ("hits", "hits on player"), ("hp", "player hp"), ("alive", "alive"),
        ("kills", "kills"), ("enemy_deaths", "enemy deaths"), ("first_hit", "first hit (s)"),
        ("first_kill", "first kill (s)"), ("death", "death (s)")]


def run_rows(run, seeds, jobs, work):
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(run_seed, run, s, work) for s in range(1, seeds + 1)]
        return [f.result() for f in futures]


def print_table(run, rows):
    origin = "from the START press" if run["from_start"] else "from the scene's start"
    ads = f", --ads {run['ads']}" if run.get("ads") else ""
    print(f"{run['scene']}, {run['label']}{ads}, {len(rows)} seeds, {run['seconds']:g} s each, times {origin}")
    widths = [max(len(title), 6) for _, title in COLS]
    print("  ".join(title.rjust(w) for (_, title), w in zip(COLS, widths)))
    for r in rows:
        print("  ".join(fmt(r[key]).rjust(w) for (key, _), w in zip(COLS, widths)))

    def summary(fn):
        out = []
        for key, _ in COLS[1:]:
            vals = [r[key] for r in rows if r[key] is not None]
            if key == "alive":
                vals = [1 if v else 0 for v in vals]
            out.append(fn(vals) if vals else None)
        return out

    med = summary(lambda v: float(statistics.median(v)))
    spread = summary(lambda v: f"{fmt(min(v))}..{fmt(max(v))}")
    print("  ".join(["median".rjust(widths[0])] + [fmt(v).rjust(w) for v, w in zip(med, widths[1:])]))
    print("  ".join(["spread".rjust(widths[0])] + [fmt(v).rjust(w) for v, w in zip(spread, widths[1:])]))
    hit = sum(1 for r in rows if r["hits"] > 0)
    killed = sum(1 for r in rows if r["enemy_deaths"] > 0)
    print(f"seeds with a hit on the player: {hit}/{len(rows)}; with an enemy death: {killed}/{len(rows)}")


def within(rows, key, seconds):
    return sum(1 for r in rows if r[key] is not None and r[key] <= seconds)


def alive_at(rows, seconds):
    return sum(1 for r in rows if r["death"] is None or r["death"] > seconds)


def fight_check(args, work):
    start_script = os.path.join(work, "start.jsonl")
    with open(start_script, "w") as f:
        f.write(json.dumps({"t": 0.0, "press": "StartGame", "within": 30}) + "\n")
    base = {"scene": "level", "seconds": 60.0, "from_start": True, "ads": "fill=0", "binary": args.binary,
            "script": start_script, "assets": args.assets}
    runs = [dict(base, label="--bot chase", bot="chase"), dict(base, label="straight"),
            dict(base, label="--bot novice", bot="novice")]
    results = []
    for run in runs:
        rows = run_rows(run, args.seeds, args.jobs, work)
        print_table(run, rows)
        print()
        results.append(rows)
    chase, straight, novice = results
    n = args.seeds
    goals = [
        ("chase bot: a kill within 30 s", within(chase, "first_kill", 30), max(1, (15 * n + 19) // 20)),
        ("straight: alive at 30 s", alive_at(straight, 30), max(1, (18 * n + 19) // 20)),
        ("straight: hit within 30 s", within(straight, "first_hit", 30), max(1, (15 * n + 19) // 20)),
        ("novice: a first kill within 60 s", within(novice, "first_kill", 60), n // 2 + 1),
        ("novice: alive at 30 s", alive_at(novice, 30), n // 2 + 1),
    ]
    ok = True
    for name, got, need in goals:
        met = got >= need
        ok = ok and met
        print(f"{name}: {got}/{n} (goal {need}) {'met' if met else 'NOT MET'}")
    deaths = sum(1 for r in novice if r["death"] is not None)
    print(f"novice: shot down on {deaths}/{n} seeds within 60 s; median first kill "
          f"{fmt(statistics.median([r['first_kill'] for r in novice if r['first_kill'] is not None]) if within(novice, 'first_kill', 1e9) else None)} s")
    return 0 if ok else 3


def main():
    p = argparse.ArgumentParser(description="Run a scene headless over many seeds and tabulate the fight.")
    p.add_argument("scene", nargs="?")
    p.add_argument("--seeds", type=int, default=20)
    p.add_argument("--seconds", type=float, default=60.0)
    p.add_argument("--input", help="a JSON-lines input script for the player")
    p.add_argument("--bot", choices=["chase", "novice"], help="let a bot of the executable play")
    p.add_argument("--straight", action="store_true", help="no input: the jet flies straight on")
    p.add_argument("--from-start", action="store_true", help="press START and count from that press")
    p.add_argument("--ads", help="ad network settings for the runs (e.g. fill=0)")
    p.add_argument("--fight", action="store_true", help="the level's fight check (three players, goals)")
    p.add_argument("--assets", help="the asset folder the runs load (default: the executable's)")
    p.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    p.add_argument("--binary", default=os.path.join(ROOT, "build", "corvane"))
    args = p.parse_args()
    if args.seeds < 1:
        p.error("--seeds must be at least 1")
    if not os.access(args.binary, os.X_OK):
        p.error(f"no corvane executable at {args.binary} (build it, or pass --binary)")
    if args.fight:
        if args.scene or args.input or args.bot or args.straight:
            p.error("--fight picks its own scene and players")
        with tempfile.TemporaryDirectory(prefix="corvane-balance-") as work:
            try:
                return fight_check(args, work)
            except RuntimeError as e:
                print(f"balance: {e}", file=sys.stderr)
                return 1
    if not args.scene:
        p.error("name a scene (or use --fight)")
    if sum(1 for x in (args.input, args.bot, args.straight) if x) != 1:
        p.error("give exactly one player: --input SCRIPT, --bot NAME or --straight")

    with tempfile.TemporaryDirectory(prefix="corvane-balance-") as work:
        script = args.input
        if args.from_start:
            # The player's own script (if any), shifted to start at the press, after the press.
            script = os.path.join(work, "start.jsonl")
            with open(script, "w") as out:
                out.write(json.dumps({"t": 0.0, "press": "StartGame", "within": 30}) + "\n")
                if args.input:
                    with open(args.input) as f:
                        for line in f:
                            if line.strip():
                                e = json.loads(line)
                                e["t"] = e.get("t", 0.0) + START_WAIT
                                out.write(json.dumps(e) + "\n")
        label = f"--input {os.path.basename(args.input)}" if args.input else f"--bot {args.bot}" if args.bot else "straight"
        run = {"scene": args.scene, "seconds": args.seconds, "from_start": args.from_start, "ads": args.ads,
               "binary": args.binary, "script": script, "bot": args.bot, "label": label,
               "assets": args.assets}
        try:
            rows = run_rows(run, args.seeds, args.jobs, work)
        except RuntimeError as e:
            print(f"balance: {e}", file=sys.stderr)
            return 1
    print_table(run, rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
