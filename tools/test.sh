#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a normal build, then AddressSanitizer +
# UBSan, then each fuzz target for a minute (a crash fails), then the browser build in headless
# Chromium. `tools/test.sh --native` stops after the two native runs (a quicker loop while working).
# Every build here treats warnings as errors (CORVANE_WERROR, read by build.sh, fuzz.sh and web.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
export CORVANE_WERROR=ON
tools/build.sh build
(cd build && ctest --output-on-failure -j "$jobs")
BUILD_TYPE=Debug tools/build.sh build-asan -DCORVANE_SANITIZE=ON -DCORVANE_BENCH=OFF
# The leak checker's tracking of dynamic thread-local storage (intercept_tls_get_addr) reads a
# stale entry once the GL driver's libraries have been unloaded, and its tracer dies at exit
# ("Tracer caught signal 11", "DTLS ... at 0x...") after a window test has passed: it is off.
(cd build-asan && ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs")
[ "${1:-}" = --native ] && exit 0
for target in scene input_script prefs; do
  tools/fuzz.sh "$target" 60
done
tools/web.sh test
