#!/usr/bin/env bash
# Measures Corvane side by side with GL-117 and writes one Markdown table (bench/RESULTS.md).
#
#   tools/bench.sh                 5 interleaved runs of every window measurement, then the benchmarks
#   RUNS=3 OUT=/tmp/r.md tools/bench.sh
#
# Window figures run under Xvfb at 1280x720 with Mesa's software renderer. Both games' frame rates
# are counted the same way: Mesa's own HUD counter (GALLIUM_HUD=fps, hidden, dumped once a second),
# median over the measured seconds. CPU cores = CPU time of the process / wall time. Every figure
# is the median of the runs, which are interleaved (Corvane, GL-117, Corvane, ...) so that the
# machine's load falls on both alike.
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${RUNS:-5}
OUT=${OUT:-bench/RESULTS.md}
BUILD=${BUILD:-build}
GL117_SECONDS=${GL117_SECONDS:-10}

# --- what this needs: GL-117 itself, an X server without a screen, input and timing tools ---------
missing=()
for p in gl-117 xvfb xauth xdotool time libgl1-mesa-dri; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if ((${#missing[@]})); then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
tools/build.sh "$BUILD" >/dev/null
GAME=$BUILD/corvane

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
# No sound card here. SDL's "dummy" audio driver makes GL-117's deathmatch start with its flight
# state broken (speed -2147483648, a black world with only the HUD), so both games get the disk
# driver writing to /dev/null: real-time audio that nobody hears, the same for both.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null

median() { grep -viE '^(nan|-?inf)?$' | sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "nan"; else if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# corvane_window NAME SCENE THREADS(2|default) PACED(0|1): appends "fps first_frame_ms" to $work/NAME
corvane_window() {
  local name=$1 scene=$2 threads=$3 paced=$4 hud="$work/hud-$1-$RANDOM"
  mkdir -p "$hud"
  local env=(GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_PERIOD=1 GALLIUM_HUD_DUMP_DIR="$hud")
  [ "$threads" = default ] || env+=(LP_NUM_THREADS="$threads")
  local args=(--scene "$scene" --seconds 10 --report "$work/report.json")
  [ "$paced" = 1 ] || args+=(--unpaced)
  env "${env[@]}" xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" "${args[@]}" >/dev/null 2>&1 || true
  python3 - "$work/report.json" "$hud" >>"$work/$name" <<'EOF'
import json, sys, statistics
r = json.load(open(sys.argv[1]))
fps = [float(l) for l in open(sys.argv[2] + "/fps").read().split()[2:]] or [r["fps"]]
print(statistics.median(fps), r.get("first_frame_ms", float("nan")))
EOF
}

# An X server on a free display; sets XPID and XDISPLAY.
start_xvfb() {
  local fifo="$work/displayfd" n
  rm -f "$fifo"; mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x720x24 3>"$fifo" >/dev/null 2>&1 &
  XPID=$!
  read -r -t 10 n <"$fifo"
  XDISPLAY=:$n
}

# The game's own CPU time and peak RSS, sampled from /proc while it runs (xvfb-run's accounting
# would add the X server). Prints "cores rss_mb".
corvane_proc() {
  local scene=$1 threads=$2 paced=$3
  local env=()
  [ "$threads" = default ] || env+=(LP_NUM_THREADS="$threads")
  local args=(--scene "$scene" --seconds 10)
  [ "$paced" = 1 ] || args+=(--unpaced)
  start_xvfb
  local xpid=$XPID
  DISPLAY=$XDISPLAY env "${env[@]}" "$GAME" "${args[@]}" >/dev/null 2>&1 &
  local gpid=$! t0 c0 t1 c1 hwm=0
  sleep 2
  t0=$(date +%s.%N); c0=$(cpu_ticks $gpid)
  local h c
  while kill -0 $gpid 2>/dev/null; do
    # A process on its way out has no memory figures left: keep the last ones read.
    h=$(awk '/VmHWM/ {print $2}' /proc/$gpid/status 2>/dev/null) && [ -n "$h" ] && hwm=$h
    c=$(cpu_ticks $gpid 2>/dev/null) && [ -n "$c" ] && { c1=$c; t1=$(date +%s.%N); }
    sleep 0.5
  done
  kill $xpid 2>/dev/null; wait $xpid 2>/dev/null || true
  python3 -c "import os; hz=os.sysconf('SC_CLK_TCK'); print(($c1-$c0)/hz/($t1-$t0), float('${hwm:-nan}')/1024)"
}

# gl117 THREADS: a deathmatch's "fps cores rss_mb"; a run that dies on the way is run again (up to
# three times), so one crash does not leave a blank in the median
gl117() {
  local row tries
  for tries in 1 2 3; do
    row=$(gl117_once "$1")
    [[ $row == nan* ]] || break
  done
  echo "$row"
}

gl117_once() {
  local threads=$1 hud="$work/hud-gl117-$RANDOM" home="$work/gl117home"
  mkdir -p "$hud" "$home/.gl-117"
  # Windowed at our size, default quality and view, no sound; mouse control (its default).
  cat >"$home/.gl-117/conf" <<'EOF'
 width = 1280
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
EOF
  start_xvfb
  local xpid=$XPID d=$XDISPLAY
  local env=(HOME="$home" DISPLAY=$d GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_PERIOD=1 GALLIUM_HUD_DUMP_DIR="$hud")
  [ "$threads" = default ] || env+=(LP_NUM_THREADS="$threads")
  # Its first start in a new home writes its files and can crash doing so: start it again then.
  local gpid tries
  for tries in 1 2 3; do
    env "${env[@]}" /usr/games/gl-117 >/dev/null 2>&1 &
    gpid=$!
    sleep 5
    kill -0 $gpid 2>/dev/null && break
  done
  # Intro, main menu, Training, Deathmatch, Start mission (positions at 1280x720).
  DISPLAY=$d xdotool key Return; sleep 2
  DISPLAY=$d xdotool mousemove 200 133 click 1; sleep 2
  DISPLAY=$d xdotool mousemove 700 256 click 1; sleep 2
  DISPLAY=$d xdotool mousemove 860 526 click 1; sleep 4
  local skip t0 c0 t1 c1 hwm
  if ! kill -0 $gpid 2>/dev/null; then  # it would not start: a row of blanks, not a dead script
    kill $xpid 2>/dev/null; wait $xpid 2>/dev/null || true
    echo "nan nan nan"
    return
  fi
  skip=$(wc -l <"$hud/fps" 2>/dev/null || echo 0)
  t0=$(date +%s.%N); c0=$(cpu_ticks $gpid)
  sleep "$GL117_SECONDS"
  t1=$(date +%s.%N); c1=$(cpu_ticks $gpid)
  hwm=$(awk '/VmHWM/ {print $2}' /proc/$gpid/status)
  kill -KILL $gpid 2>/dev/null; wait $gpid 2>/dev/null || true  # it ignores SIGTERM
  kill $xpid 2>/dev/null; wait $xpid 2>/dev/null || true
  local fps
  fps=$(tail -n +$((skip + 2)) "$hud/fps" | median)
  python3 -c "import os; hz=os.sysconf('SC_CLK_TCK'); print(float('${fps:-nan}'), ($c1-$c0)/hz/($t1-$t0), float('${hwm:-nan}')/1024)"
}

headless_rss() {
  /usr/bin/time -o "$work/htime" -f "%M" "$GAME" --headless --scene range --seconds 10 >/dev/null 2>&1
  awk '{print $1/1024}' "$work/htime"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((i = 1; i <= RUNS; ++i)); do
  echo "bench: run $i of $RUNS" >&2
  corvane_window range2 range 2 0
  corvane_window dogfight2 dogfight 2 0
  gl117 2 >>"$work/gl2"
  corvane_window rangeD range default 0
  corvane_window dogfightD dogfight default 0
  corvane_proc dogfight default 0 >>"$work/dogfightDproc"
  gl117 default >>"$work/glD"
  corvane_window paced dogfight default 1
  corvane_proc dogfight default 1 >>"$work/pacedproc"
  corvane_proc range default 0 >>"$work/rangeproc"
  headless_rss >>"$work/headless"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

col() { awk -v c="$2" '{print $c}' "$work/$1" | median; }
fmt() { printf "%.${2:-1}f" "$1"; }

echo "bench: benchmarks (work files in $work)" >&2
# The benchmarks are single-threaded: pinned to one CPU, as is usual for such figures, so that the
# scheduler moving them between cores (and their cache) on a shared machine does not count.
pin=() pinText="not pinned: no taskset"
if command -v taskset >/dev/null; then
  pin=(taskset -c "$(( $(nproc) - 1 ))") pinText="pinned to CPU $(( $(nproc) - 1 ))"
fi
bench_json() { "${pin[@]}" "$BUILD/bench/$1" --benchmark_filter="$2" --benchmark_repetitions="$RUNS" \
  --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null; }
bench_json ai_bench 'BM_AIPilots(Battles)?Frame/(100|1000)/' >"$work/ai.json"
bench_json weapons_bench 'BM_CannonFireTick/(10|100)$' >"$work/weapons.json"
"${pin[@]}" "$BUILD/bench/alloc_bench" --benchmark_format=json >"$work/alloc.json" 2>/dev/null
read -r jets100 jets1000 battles100 battles1000 cannon10 cannon100 allocFrame allocShot < <(python3 - "$work" <<'EOF'
import json, sys
w = sys.argv[1]
def med(f, name):
    for b in json.load(open(f"{w}/{f}"))["benchmarks"]:
        if b["name"].startswith(name) and b.get("aggregate_name") == "median":
            return b["real_time"] * {"ms": 1, "us": 1e-3}[b["time_unit"]]
    return float("nan")
alloc = {b["name"].split("/")[0]: b for b in json.load(open(f"{w}/alloc.json"))["benchmarks"]}
print(med("ai.json", "BM_AIPilotsFrame/100/"), med("ai.json", "BM_AIPilotsFrame/1000/"),
      med("ai.json", "BM_AIPilotsBattlesFrame/100/"), med("ai.json", "BM_AIPilotsBattlesFrame/1000/"),
      med("weapons.json", "BM_CannonFireTick/10"), med("weapons.json", "BM_CannonFireTick/100"),
      alloc["BM_SteadyFlightAllocations"]["allocs_per_frame"], alloc["BM_WarmShotAllocations"]["allocs_per_shot"])
EOF
)
growth=$(python3 -c "print((float('$jets1000') / 1000) / (float('$jets100') / 100))")
# The same jets in separate battles of 100: more jets, not more neighbours for each (a second view).
battlesGrowth=$(python3 -c "print((float('$battles1000') / 1000) / (float('$battles100') / 100))")

gl2=$(col gl2 1); glD=$(col glD 1); glDcores=$(col glD 2); glRss=$(col glD 3)
{
  echo "# Corvane benchmark report"
  echo
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs, load average $load_before before and $load_after after;"
  echo "Xvfb 1280x720, Mesa llvmpipe; medians of $RUNS interleaved runs (benchmarks: $RUNS repetitions,"
  echo "$pinText)."
  echo "GL-117 runs its deathmatch; both games' frame rates are Mesa's HUD counter, once a second."
  echo
  echo "| figure | Corvane | GL-117 (deathmatch) | target |"
  echo "|---|---|---|---|"
  echo "| fps, 2 render threads: range / dogfight | $(fmt "$(col range2 1)") / $(fmt "$(col dogfight2 1)") | $(fmt "$gl2") | ≥ 1.2 × GL-117 ($(fmt "$(python3 -c "print(1.2 * float('$gl2'))")")) |"
  echo "| fps, default threads: range / dogfight | $(fmt "$(col rangeD 1)") / $(fmt "$(col dogfightD 1)") | $(fmt "$glD") | |"
  echo "| CPU cores busy at default threads (dogfight) | $(fmt "$(col dogfightDproc 1)" 2) | $(fmt "$glDcores" 2) | |"
  echo "| paced dogfight (the game's own raster threads): fps, cores | $(fmt "$(col paced 1)"), $(fmt "$(col pacedproc 1)" 2) | — | 60 ± 2, ≤ 1.0 |"
  echo "| start to first frame (range, ms) | $(fmt "$(col range2 2)" 0) | — | ≤ 150 |"
  echo "| peak RSS, windowed (range) / headless (MB) | $(fmt "$(col rangeproc 2)" 0) / $(fmt "$(col headless 1)" 0) | $(fmt "$glRss" 0) / — | ≤ 100 / ≤ 25 |"
  echo "| allocations: per frame in steady flight / per warm shot | $(fmt "$allocFrame" 2) / $(fmt "$allocShot" 2) | — | 0 / 0 |"
  echo "| 1000 enemy jets: ms a frame; growth 100 → 1000 vs linear | $(fmt "$jets1000" 2); × $(fmt "$growth" 2) | — | ≤ 8; ≤ 1.1 |"
  echo "| the same in ten separate battles of 100 (neighbours per jet as at 100): ms; growth | $(fmt "$battles1000" 2); × $(fmt "$battlesGrowth" 2) | — | |"
  echo "| 100 aircraft firing cannon: ms a physics tick (10: $(fmt "$cannon10" 2)) | $(fmt "$cannon100" 2) | — | ≤ 4 |"
} >"$OUT"
cat "$OUT"
