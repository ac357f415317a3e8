#!/usr/bin/env python3
"""Balancing runs: one scene, headless, over many seeds in parallel, one table.

usage: tools/balance.py SCENE [--seeds N] [--seconds S] (--input SCRIPT | --bot chase)
                        [--jobs J] [--binary PATH]

Per seed: hits on the player (damage messages it received), its hit points at the end, whether it
is alive, kills credited to it, enemy deaths and the game time of the first hit on the player;
then the median and the spread (lowest to highest) of each column.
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


def run_seed(args, seed, workdir):
    report = os.path.join(workdir, f"seed{seed}.json")
    cmd = [args.binary, "--headless", "--scene", args.scene, "--seconds", str(args.seconds),
           "--seed", str(seed), "--data-dir", os.path.join(workdir, f"data{seed}"), "--report", report]
    if args.input:
        cmd += ["--input", args.input]
    if args.bot:
        cmd += ["--bot", args.bot]
    done = subprocess.run(cmd, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"seed {seed}: corvane exited {done.returncode}: {done.stderr.strip()}")
    with open(report) as f:
        r = json.load(f)
    stats = r.get("stats", {})
    player = r.get("player", {})
    first = stats.get("first_damage_time_by_tag", {}).get("Player")
    return {
        "seed": seed,
        "hits": stats.get("damage_messages_by_tag", {}).get("Player", 0),
        "hp": player.get("hp"),
        "alive": player.get("alive"),
        "kills": stats.get("kills_by_player", 0),
        "enemy_deaths": stats.get("deaths_by_tag", {}).get("Enemy", 0),
        "first_hit": first,
    }


def fmt(v, digits=1):
    if v is None:
        return "-"
    if isinstance(v, bool):
        return "yes" if v else "no"
    if isinstance(v, float):
        return f"{v:.{digits}f}"
    return str(v)


def main():
    p = argparse.ArgumentParser(description="Run a scene headless over many seeds and tabulate the fight.")
    p.add_argument("scene")
    p.add_argument("--seeds", type=int, default=20)
    p.add_argument("--seconds", type=float, default=60.0)
    p.add_argument("--input", help="a JSON-lines input script for the player")
    p.add_argument("--bot", choices=["chase"], help="let a bot of the executable play")
    p.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    p.add_argument("--binary", default=os.path.join(ROOT, "build", "corvane"))
    args = p.parse_args()
    if bool(args.input) == bool(args.bot):
        p.error("give exactly one player: --input SCRIPT or --bot chase")
    if args.seeds < 1:
        p.error("--seeds must be at least 1")
    if not os.access(args.binary, os.X_OK):
        p.error(f"no corvane executable at {args.binary} (build it, or pass --binary)")

    with tempfile.TemporaryDirectory(prefix="corvane-balance-") as work:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = [pool.submit(run_seed, args, s, work) for s in range(1, args.seeds + 1)]
            rows = []
            try:
                for f in futures:
                    rows.append(f.result())
            except RuntimeError as e:
                print(f"balance: {e}", file=sys.stderr)
                return 1

    player = f"--input {os.path.basename(args.input)}" if args.input else f"--bot {args.bot}"
    print(f"{args.scene}, {player}, {args.seeds} seeds, {args.seconds:g} s each")
    cols = [("seed", "seed"), ("hits", "hits on player"), ("hp", "player hp"), ("alive", "alive"),
            ("kills", "kills"), ("enemy_deaths", "enemy deaths"), ("first_hit", "first hit (s)")]
    widths = [max(len(title), 6) for _, title in cols]
    print("  ".join(title.rjust(w) for (_, title), w in zip(cols, widths)))
    for r in rows:
        print("  ".join(fmt(r[key]).rjust(w) for (key, _), w in zip(cols, widths)))

    def summary(fn):
        out = []
        for key, _ in cols[1:]:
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
    return 0


if __name__ == "__main__":
    sys.exit(main())
