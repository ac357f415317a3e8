#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game; falls back to headless without a display.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh build
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && build/corvane --probe-window >/dev/null 2>&1; then
  exec build/corvane "$@"
fi
echo "play: no display found, running headless for 10 s (report on stdout)"
exec build/corvane --headless --seconds 10 --report - "$@"
