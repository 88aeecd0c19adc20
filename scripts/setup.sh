#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need. Idempotent: installs only
# what is missing, so a second run costs a few dpkg queries.
# Usage: scripts/setup.sh [--web]   --web: also the web client's toolchain (emcc, its optimiser's
#                                   acorn, stb_truetype) and the headless Chromium its test drives,
#                                   with the test's npm client library (tests/web)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  libcurl4-openssl-dev libboost-dev libsqlite3-dev libpqxx-dev libsodium-dev libssl-dev zlib1g-dev
  nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  postgresql xvfb xauth nginx-light wrk
  python3-pil
)
web=false
if [ "${1:-}" = --web ]; then
  web=true
  packages+=(emscripten node-acorn libstb-dev chromium nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The web test's client library for the system's Chromium (no browser of its own is fetched).
if $web && [ ! -d tests/web/node_modules/puppeteer-core ]; then
  (cd "$(dirname "$0")/../tests/web" && npm ci --no-audit --no-fund)
fi
