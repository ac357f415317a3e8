#!/usr/bin/env bash
# Measures Corvane beside GL-117 (the peer game, its deathmatch) and writes bench/RESULTS.md.
#
#   tools/bench.sh                      5 interleaved rounds, 2 raster threads, then the benchmarks
#   RUNS=3 OUT=/tmp/r.md tools/bench.sh
#   WEB=0 tools/bench.sh                without the browser row (no browser build needed)
#
# The game is built in its own folder (BENCH_BUILD, by default under the user's cache, one per
# checkout), never in the checkout's build/. Window figures run under Xvfb at 1280x720 with Mesa's
# software renderer and are counted from outside the process: tools/bench/bench.py says how.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
RUNS=${RUNS:-5}
OUT=${OUT:-bench/RESULTS.md}
SECONDS_MEASURED=${SECONDS_MEASURED:-15}
WEB=${WEB:-1}
cache=${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/corvane-bench
BUILD=${BENCH_BUILD:-$cache/build-$(printf '%s' "$root" | sha256sum | cut -c1-12)}

# --- what this needs: GL-117, an X server without a screen, input tools, a C compiler ------------
missing=()
needs=(gl-117 xvfb xdotool time libgl1-mesa-dri gcc)
if [ "$WEB" = 1 ]; then  # the browser row: its page driver comes from npm
  needs+=(chromium)
  command -v node >/dev/null 2>&1 || needs+=(nodejs)
  command -v npm >/dev/null 2>&1 || needs+=(npm)
fi
for p in "${needs[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if ((${#missing[@]})); then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
echo "bench: building in $BUILD" >&2
tools/build.sh "$BUILD" -DCORVANE_TESTS=OFF >/dev/null
mkdir -p "$BUILD/bench-tools"
gcc -O2 -shared -fPIC -o "$BUILD/bench-tools/swaplog.so" tools/bench/swaplog.c -ldl

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- the browser: the level at 844x390, at 1x and 3x pixel density ----------------------------------
web=()
if [ "$WEB" = 1 ]; then
  echo "bench: the browser build and its level figures" >&2
  if tools/web.sh build >"$work/web-build.log" 2>&1 &&
    (cd tools/web && { [ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --loglevel=error; }) \
      >>"$work/web-build.log" 2>&1 &&
    node tools/web/bench-level.mjs "$work/web.json" --runs "$RUNS" >"$work/web.log" 2>&1; then
    web=(--web "$work/web.json")
  else
    echo "bench: the browser row failed (see the logs below); the report goes on without it" >&2
    tail -n 5 "$work/web-build.log" "$work/web.log" >&2 || true
  fi
fi

# --- the single-threaded benchmarks, pinned to one CPU ----------------------------------------------
pin=() pinText="not pinned: no taskset"
if command -v taskset >/dev/null; then
  pin=(taskset -c "$(($(nproc) - 1))") pinText="pinned to CPU $(($(nproc) - 1))"
fi
bench_json() { "${pin[@]}" "$BUILD/bench/$1" --benchmark_filter="$2" --benchmark_repetitions="$RUNS" \
  --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null; }
echo "bench: benchmarks" >&2
bench_json ai_bench 'BM_AIPilots(Battles)?Frame/(100|1000)/' >"$work/ai.json" || true
bench_json weapons_bench 'BM_CannonFireTick/(10|100)$' >"$work/weapons.json" || true
"${pin[@]}" "$BUILD/bench/alloc_bench" --benchmark_format=json >"$work/alloc.json" 2>/dev/null || true
python3 - "$work" "$RUNS" "$pinText" >"$work/benchmarks.md" <<'EOF'
import json, sys
w, runs, pin = sys.argv[1], sys.argv[2], sys.argv[3]
def med(f, name):
    try:
        for b in json.load(open(f"{w}/{f}"))["benchmarks"]:
            if b["name"].startswith(name) and b.get("aggregate_name") == "median":
                return b["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]
    except (OSError, ValueError, KeyError):
        pass
    return float("nan")
f = lambda x: "—" if x != x else f"{x:.2f}"
j100, j1000 = med("ai.json", "BM_AIPilotsFrame/100/"), med("ai.json", "BM_AIPilotsFrame/1000/")
b100, b1000 = med("ai.json", "BM_AIPilotsBattlesFrame/100/"), med("ai.json", "BM_AIPilotsBattlesFrame/1000/")
c10, c100 = med("weapons.json", "BM_CannonFireTick/10"), med("weapons.json", "BM_CannonFireTick/100")
def counter(name, key):
    try:
        for b in json.load(open(f"{w}/alloc.json"))["benchmarks"]:
            if b["name"].split("/")[0] == name:
                return float(b.get(key, "nan"))
    except (OSError, ValueError, KeyError):
        pass
    return float("nan")
print(f"Benchmarks (medians of {runs} repetitions, {pin}):")
print()
print("| figure | Corvane | target |")
print("|---|---|---|")
print(f"| 1000 enemy jets crowded: ms a frame; growth 100 → 1000 vs linear | {f(j1000)}; × {f((j1000 / 1000) / (j100 / 100))} | ≤ 5 |")
print(f"| 1000 jets in separate battles of 100 (constant density): ms; growth vs linear | {f(b1000)}; × {f((b1000 / 1000) / (b100 / 100))} | ≤ 1.1 × |")
print(f"| 100 aircraft firing cannon: ms a physics tick (10: {f(c10)}) | {f(c100)} | |")
print(f"| heap allocations counted from outside (preloaded counter, shipped binary): per warm shot, range, fire held / "
      f"per frame, steady flight / per frame, level (bot) | {f(counter('BM_WarmShotAllocations', 'allocs_per_shot'))} / "
      f"{f(counter('BM_SteadyFlightAllocations', 'allocs_per_frame'))} / {f(counter('BM_LevelAllocations', 'allocs_per_frame'))} | 0 per warm shot |")
EOF

# --- the window runs, interleaved with GL-117's ------------------------------------------------------
echo "bench: window runs ($RUNS rounds)" >&2
python3 tools/bench/bench.py --game "$BUILD/corvane" --bench-dir "$BUILD/bench" \
  --shim "$BUILD/bench-tools/swaplog.so" --out "$OUT" --shots "${SHOTS:-$work/shots}" --runs "$RUNS" \
  --seconds "$SECONDS_MEASURED" --append "$work/benchmarks.md" --json-out "${JSON_OUT:-$work/runs.json}" "${web[@]}"
