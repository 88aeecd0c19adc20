#!/usr/bin/env bash
# Plays the game against a local backend: installs missing Debian packages, builds, starts
# toffola-server on SQLite (data in ./build/local-server) and the game connected to it. The
# shared secret that signs requests is made once for this machine and written for the server
# (build/local-server/server.conf) and the game (build/local-client/PortalisSettings.json)
# alike, together with the server's address.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

bin=build/release/src/app
data=build/local-server
client=build/local-client
mkdir -p "$data" "$client"
port=${TOFFOLA_PORT:-8080}

secret_file="$data/secret-key"
if [ ! -s "$secret_file" ]; then
  (umask 077 && od -An -N8 -tu8 /dev/urandom | tr -d ' \n' >"$secret_file")
fi
secret=$(cat "$secret_file")
(umask 077 && printf 'port = %s\nsecret-key = %s\n' "$port" "$secret" >"$data/server.conf")
(umask 077 && printf '{"PhpHostPath": "http://127.0.0.1:%s/", "SecretKey": "%s"}\n' "$port" "$secret" \
  >"$client/PortalisSettings.json")

build/release/server/toffola-server --config "$data/server.conf" --data-dir "$data" &
server_pid=$!
trap 'kill $server_pid 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  if (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null; then break; fi
  sleep 0.1
done

"$bin/toffola" --data-dir "$client" "$@"
