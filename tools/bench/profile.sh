#!/usr/bin/env bash
# Profiles a scene as the benchmark runs it: Xvfb 1280x720, Mesa llvmpipe, unpaced, 2 raster
# threads, the level and the dogfight flown by the chase bot. Records with perf for a while once the
# scene is under way and prints where the time goes: by thread, by library, and the hottest blocks
# of compiled shader code (llvmpipe's shaders are JIT code without symbols: 4 KiB blocks stand in).
#
#   tools/bench/profile.sh [SCENE] [GAME]     SCENE: menu (default), level, dogfight
#   SECONDS_RECORDED=8 WARMUP=12 tools/bench/profile.sh level build/corvane
set -euo pipefail
cd "$(dirname "$0")/../.."
scene=${1:-menu}
game=${2:-build/corvane}
warmup=${WARMUP:-12}
recorded=${SECONDS_RECORDED:-8}
missing=()
for p in linux-perf xvfb; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if ((${#missing[@]})); then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
work=$(mktemp -d)
xpid=
trap '[ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$work"' EXIT
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/displayfd" >/dev/null 2>&1 &
xpid=$!
read -r -t 10 display <"$work/displayfd"
"$game" prefs set privacypolicy 1 --data-dir "$work/data" >/dev/null
"$game" prefs set Level 2 --data-dir "$work/data" >/dev/null
args=(--scene "$scene" --seed 1 --seconds 100000 --data-dir "$work/data" --unpaced --raster-threads 2)
[ "$scene" = menu ] || args+=(--bot chase)
[ "$scene" = level ] && args+=(--input tools/bench/start-level.jsonl)
DISPLAY=:$display SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$game" "${args[@]}" >/dev/null 2>&1 &
gpid=$!
sleep "$warmup"
perf record -F 999 -g -p "$gpid" -o "$work/perf.data" -- sleep "$recorded" >/dev/null 2>&1
kill "$gpid"
wait "$gpid" 2>/dev/null || true
echo "== $scene: by thread and library"
perf report -i "$work/perf.data" --no-children --sort comm,dso --stdio -g none 2>/dev/null | grep '%' | head -12
echo "== hottest 4 KiB blocks of compiled shaders (J) and of the driver (S), samples"
perf script -i "$work/perf.data" -F ip,dso -G 2>/dev/null |
  awk 'NF == 2 { n++; b = substr($1, 1, length($1) - 3)
    if ($2 ~ /perf-/) print "J " b; else if ($2 ~ /swrast/) print "S " b }
    END { print "total", n > "/dev/stderr" }' | sort | uniq -c | sort -rn | head -12
