#!/usr/bin/env bash
# Plays the game against a local backend: installs missing Debian packages, builds, starts
# toffola-server on SQLite (data in ./build/local-server) and the game connected to it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

bin=build/release/src/app
data=build/local-server
mkdir -p "$data"
port=${TOFFOLA_PORT:-8080}

build/release/server/toffola-server --data-dir "$data" --port "$port" &
server_pid=$!
trap 'kill $server_pid 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  if (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null; then break; fi
  sleep 0.1
done

"$bin/toffola" --server "http://127.0.0.1:$port/" "$@"
