#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a normal build, then AddressSanitizer + UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
tools/build.sh build
(cd build && ctest --output-on-failure -j "$jobs")
BUILD_TYPE=Debug tools/build.sh build-asan -DCORVANE_SANITIZE=ON -DCORVANE_BENCH=OFF
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j "$jobs")
