#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs one of them.
#   tools/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   TARGET: scene | input_script | prefs   (or all, each for SECONDS)
# The corpus grows in build-fuzz/corpus/TARGET, seeded from assets/ and fuzz/seeds/; crashes are
# written to build-fuzz/crashes/TARGET/ and the run fails. FUZZ_JOBS=N runs N processes at once;
# CORVANE_WERROR=ON builds with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: tools/fuzz.sh scene|input_script|prefs|all SECONDS [libFuzzer options]}
seconds=${2:?usage: tools/fuzz.sh TARGET SECONDS}
shift 2
if [ "$target" = all ]; then
  for t in scene input_script prefs; do tools/fuzz.sh "$t" "$seconds" "$@"; done
  exit 0
fi
case "$target" in scene|input_script|prefs) ;; *) echo "fuzz: unknown target '$target' (scene, input_script, prefs, all)"; exit 2 ;; esac

tools/install-deps.sh >/dev/null
# clang and its fuzzing runtime; a fresh machine may lack them.
if ! command -v clang++-14 >/dev/null || ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  sudo_cmd=""; [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq clang-14 libclang-rt-14-dev
fi

# Only the target is built: the rest of the tree (window, executable) is not needed here.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd .. && pwd)}
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
{ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCORVANE_FUZZ=ON -DCORVANE_SANITIZE=ON -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF \
    ${CORVANE_WERROR:+-DCORVANE_WERROR=$CORVANE_WERROR} "${launcher[@]}" && cmake --build build-fuzz --target "fuzz_$target"; } >build-fuzz-setup.log 2>&1 ||
  { tail -30 build-fuzz-setup.log; exit 1; }

corpus=build-fuzz/corpus/$target
seeds=build-fuzz/seeds/$target
crashes=build-fuzz/crashes/$target
mkdir -p "$corpus" "$seeds" "$crashes"
rm -f "$seeds"/*
case "$target" in
  scene)
    for f in assets/scenes/*.json; do [ "$(basename "$f")" = build.json ] || cp "$f" "$seeds/scene-$(basename "$f")"; done
    # Each shipped prefab as the input's own prefab, placed by a one-object scene.
    for f in assets/prefabs/*.json; do
      { printf '{"objects": [{"name": "P", "prefab": "Fuzz1"}]}\n---\n'; cat "$f"; } >"$seeds/prefab-$(basename "$f")"
    done
    # Keys and type names of the shipped data make a dictionary, so mutations speak the format.
    grep -oh '"[A-Za-z_][A-Za-z0-9_]*"' assets/scenes/*.json assets/prefabs/*.json | sort -u >build-fuzz/scene.dict
    printf '"---"\n"\\x0a---\\x0a"\n"prefab:"\n"Fuzz1"\n"Fuzz2"\n' >>build-fuzz/scene.dict
    dict=(-dict=build-fuzz/scene.dict) ;;
  input_script)
    cp fuzz/seeds/input_script/*.jsonl tests/data/*.jsonl "$seeds/"
    dict=() ;;
  prefs)
    cp fuzz/seeds/prefs/* "$seeds/"
    dict=() ;;
esac

echo "fuzz: $target for $seconds s (corpus $corpus)"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0} UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$crashes/" ${FUZZ_JOBS:+-jobs=$FUZZ_JOBS -workers=$FUZZ_JOBS} \
  "${dict[@]}" "$@" "$corpus" "$seeds"
