#!/usr/bin/env bash
# An hour of game time of the dogfight, headless, under AddressSanitizer: fire held, random
# steering, the spawner on. Prints one CSV line a game minute (resident memory, live objects) and
# checks that memory after the first minute stays within 10% of the first minute's figure.
# Not part of CI (it takes a long while). Usage: tools/soak.sh [MINUTES] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
seed=${2:-1}
tools/install-deps.sh >/dev/null
BUILD_TYPE=RelWithDebInfo tools/build.sh build-soak -DCORVANE_SANITIZE=ON -DCORVANE_TESTS=OFF >/dev/null
out=${SOAK_OUT:-build-soak/soak.csv}
echo "soak: $minutes game minutes of the dogfight under ASan (seed $seed), figures in $out"
start=$(date +%s)
# ASan holds freed blocks back (its quarantine, 256 MB by default) to catch use after free; while
# that fills, resident memory climbs for reasons of its own. A 4 MB quarantine fills within the
# first minute, so the figures follow the game's memory. heap_kb is what the game holds.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=4} UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  build-soak/soak/soak_dogfight --minutes "$minutes" --seed "$seed" | tee "$out"
echo "soak: $(( $(date +%s) - start )) s wall"
# Column 3 is the resident set in kB; minute 1 is the reference.
awk -F, 'NR == 2 { ref = $3 } NR > 2 { if ($3 > ref * 1.10 || $3 < ref * 0.90) bad = bad " minute " $1 "=" $3 }
  END { if (ref == "") { print "soak: no figures"; exit 1 }
        if (bad != "") { print "soak: memory left 10% of minute 1 (" ref " kB):" bad; exit 1 }
        print "soak: memory stayed within 10% of minute 1 (" ref " kB)" }' "$out"
