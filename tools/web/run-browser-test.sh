#!/usr/bin/env bash
# Runs the browser test against build-web (tools/web.sh test calls this after building).
set -euo pipefail
cd "$(dirname "$0")"
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --loglevel=error
exec node browser-test.mjs
