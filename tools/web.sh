#!/usr/bin/env bash
# The browser build. Installs what is missing (Debian's emscripten, the deb-src entry, Chromium and
# Playwright for the test), builds SDL2, Bullet, SQLite and Dear ImGui from Debian's source packages
# once (cached outside the tree), then builds build-web/corvane.html (+ .js, .wasm, .data).
#   tools/web.sh            build
#   tools/web.sh test       build, then play it in headless Chromium (tools/web/browser-test.mjs)
#   tools/web.sh serve [P]  build, then serve build-web on this machine's network (default port 8080)
#   tools/web.sh libs       only the libraries; prints their prefix (for `cmake --preset web`)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-build}
# In libs mode the prefix is the only output; everything else goes to standard error.
exec 3>&1
[ "$mode" = libs ] && exec 1>&2
jobs=${JOBS:-$(nproc)}
root=$(pwd)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
missing_pkgs() { for p in "$@"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"; done; }

packages=(emscripten dpkg-dev brotli zopfli vorbis-tools optipng fonttools tcl fonts-dejavu-core libstb-dev libtinygltf-dev nlohmann-json3-dev cmake ninja-build python3)
[ "$mode" = test ] && packages+=(chromium)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || { [ "$mode" = test ] && packages+=(npm); }
need=$(missing_pkgs "${packages[@]}")
# apt-get source needs deb-src lines for the same suites the machine installs from.
srcs=/etc/apt/sources.list.d/corvane-deb-src.sources
if [ ! -f "$srcs" ] && ! grep -rqs '^\(Types: *deb-src\|deb-src\)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "web: adding deb-src entries ($srcs)"
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed -n '/^Types: *deb$/,/^$/p' "$f" | sed 's/^Types: *deb$/Types: deb-src/'
    echo
  done >"$tmp"
  if [ -f /etc/apt/sources.list ]; then grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$tmp.list" || true; fi
  [ -s "$tmp" ] && as_root install -m 0644 "$tmp" "$srcs"
  [ -s "$tmp.list" ] && as_root install -m 0644 "$tmp.list" /etc/apt/sources.list.d/corvane-deb-src.list
  rm -f "$tmp" "$tmp.list"
  updated=
  as_root apt-get update -qq && updated=1
fi
if [ -n "$need" ]; then
  echo "web: installing" $need
  [ -n "${updated:-}" ] || as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq $need >/dev/null
fi
# Debian's emscripten finds its JavaScript tools (acorn) where Debian's node keeps modules.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

# The libraries, cached by the emscripten version, the source versions and the build recipe.
cache=${CORVANE_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/corvane-web}
versions="$(emcc --version | head -1)"
for p in libsdl2-dev libbullet-dev libsqlite3-dev libimgui-dev; do
  versions+=" $p=$(apt-cache policy "$p" | sed -n 's/ *Candidate: *//p')"
done
key=$( (echo "$versions"; cat tools/web/build-libs.sh) | sha256sum | cut -c1-16)
prefix="$cache/libs-$key"
if [ ! -f "$prefix/.complete" ]; then
  echo "web: building the libraries once ($versions)"
  mkdir -p "$cache/src"
  t0=$(date +%s)
  tools/web/build-libs.sh "$cache/src" "$prefix" "$jobs"
  touch "$prefix/.complete"
  echo "web: libraries took $(( $(date +%s) - t0 )) s"
fi
[ "$mode" = libs ] && { echo "$prefix" >&3; exit 0; }

emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF \
  -DCORVANE_WEB_PREFIX="$prefix" ${CORVANE_WERROR:+-DCORVANE_WERROR=$CORVANE_WERROR} >/dev/null
cmake --build build-web -j "$jobs"
ls -l build-web/corvane.html build-web/corvane.js build-web/corvane.wasm build-web/corvane.data | awk '{print "web: " $5 "\t" $9}'
cat build-web/corvane.{html,js,wasm,data}.gz | wc -c | awk '{printf "web: %.2f MB gzipped (html, js, wasm, data)\n", $1 / 1048576}'

case "$mode" in
  build) ;;
  test) tools/web/run-browser-test.sh ;;
  serve)
    port=${2:-8080}
    echo "web: open http://$(hostname -I 2>/dev/null | awk '{print $1}'):$port/corvane.html on a phone in the same network"
    # Tilt and installing need a secure page: localhost, or HTTPS in front of this server.
    exec python3 tools/web/serve.py --port "$port" --bind 0.0.0.0 --root build-web ;;
  *) echo "usage: tools/web.sh [build|test|serve [PORT]]" >&2; exit 2 ;;
esac
