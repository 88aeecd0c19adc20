#!/usr/bin/env bash
# Plays the game against a local backend: installs missing Debian packages, builds the game and
# the server only (the `play` preset), starts toffola-server on SQLite and the game connected to
# it, and stops the server when the game closes. Arguments go to the game.
#
# Everything lives in the user's data folder (${XDG_DATA_HOME:-~/.local/share}/toffola, 0700):
#   server/   the server's data directory and its server.conf (port and shared secret)
#   game/     the game's saved data and its PortalisSettings.json (server address, shared secret)
#   staff-password   the password of the staff account "staff" (0600), printed once when made
#   server/outbox/   the server's mail (verification and reset links; no mail is sent out)
# With no display it says so and runs the built-in player's tour instead: `toffola --headless
# --autoplay` signs up (or in with the remembered account), opens its mail's link from the
# outbox and plays the first levels from the map, a line per level (`--levels N`, default 3).
#   TOFFOLA_PORT        port of the local server when it is first set up (default: 8080, else the
#                       next free one)
#   TOFFOLA_BUILD_DIR   a build folder that already holds the programs (e.g. build/release): used
#                       as it is, nothing is built
# When emcc is on PATH (scripts/setup.sh --web) it also builds the web client (the `web` preset)
# and the server serves its page with the same secret (the game's settings file, answered at
# /toffola-settings.json and never cached); without emcc it says so in one line.
#   TOFFOLA_WEB_ROOT    a built page to serve as it is (e.g. build/web/web-root); nothing is built
#   TOFFOLA_LISTEN      where the server listens: 127.0.0.1 (default, this machine only) or
#                       0.0.0.0 (every network: a phone on the same network opens the address
#                       printed)
# `scripts/run.sh --serve` starts only the server (and the page) and keeps it up until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."

listen=${TOFFOLA_LISTEN:-127.0.0.1}
case $listen in
  127.0.0.1 | 0.0.0.0) ;;
  *)
    echo "error: TOFFOLA_LISTEN is 127.0.0.1 (this machine only) or 0.0.0.0 (every network), not $listen" >&2
    exit 1
    ;;
esac

scripts/setup.sh
build=${TOFFOLA_BUILD_DIR:-build/play}
if [ -z "${TOFFOLA_BUILD_DIR:-}" ]; then
  cmake --preset play >/dev/null
  cmake --build --preset play -j "$(nproc)"
fi

# The web client: a built page as given, else built when the toolchain is there.
web_root=${TOFFOLA_WEB_ROOT:-}
if [ -z "$web_root" ]; then
  if ! command -v emcc >/dev/null; then
    echo "web client: skipped, no emcc on PATH (scripts/setup.sh --web installs the web toolchain)"
  elif [ -n "${TOFFOLA_BUILD_DIR:-}" ]; then
    echo "web client: skipped, TOFFOLA_BUILD_DIR is set so nothing is built (TOFFOLA_WEB_ROOT names a built page)"
  elif cmake --preset web >/dev/null && cmake --build --preset web -j "$(nproc)"; then
    web_root=build/web/web-root
  else
    echo "web client: skipped, its build failed (above); the game goes on without it"
  fi
elif [ ! -f "$web_root/index.html" ]; then
  echo "error: TOFFOLA_WEB_ROOT=$web_root holds no index.html; build the web preset or unset it" >&2
  exit 1
fi

game=$build/src/app/toffola
server=$build/server/toffola-server
for program in "$game" "$server"; do
  if [ ! -x "$program" ]; then
    echo "error: $program is not there; build it or unset TOFFOLA_BUILD_DIR" >&2
    exit 1
  fi
done
home_dir=${XDG_DATA_HOME:-$HOME/.local/share}/toffola
data=$home_dir/server
client=$home_dir/game
(umask 077 && mkdir -p "$data" "$client")

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# First run: a fresh shared secret for both sides, a free port and a staff account.
if [ ! -s "$data/server.conf" ]; then
  port=${TOFFOLA_PORT:-8080}
  while port_in_use "$port"; do port=$((port + 1)); done
  secret=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  (umask 077 && printf 'port = %s\nsecret-key = %s\n' "$port" "$secret" >"$data/server.conf")
  (umask 077 && printf '{"PhpHostPath": "http://127.0.0.1:%s/", "SecretKey": "%s"}\n' "$port" "$secret" \
    >"$client/PortalisSettings.json")
  password_file=$home_dir/staff-password
  (umask 077 && od -An -N12 -tx1 /dev/urandom | tr -d ' \n' >"$password_file")
  "$server" --config "$data/server.conf" --data-dir "$data" admin create-staff staff --role Admin \
    --password-file "$password_file" >/dev/null
  echo "staff account: staff, password $(cat "$password_file") (kept in $password_file)"
fi
port=$(sed -n 's/^port *= *//p' "$data/server.conf")

if port_in_use "$port"; then
  echo "error: port $port is taken by another program; free it or change it in $data/server.conf" >&2
  exit 1
fi
outbox=$data/outbox
server_args=(--config "$data/server.conf" --data-dir "$data" --outbox "$outbox" --bind "$listen")
lan=
if [ "$listen" = 0.0.0.0 ]; then
  # The address other machines reach this one by (a route lookup: nothing is sent).
  lan=$(ip -4 route get 192.0.2.1 2>/dev/null | sed -n 's/.* src \([0-9.]*\).*/\1/p' | head -n 1 || true)
  if [ -z "$lan" ]; then lan=$(hostname -I 2>/dev/null | awk '{ print $1 }' || true); fi
  # Mailed links must work from the phone too, never name 0.0.0.0.
  server_args+=(--public-url "http://${lan:-127.0.0.1}:$port/")
fi
if [ -n "$web_root" ]; then
  server_args+=(--web-root "$web_root" --web-settings "$client/PortalisSettings.json")
fi
"$server" "${server_args[@]}" >"$data/server.log" 2>&1 &
server_pid=$!
trap 'kill $server_pid 2>/dev/null || true; wait $server_pid 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  if port_in_use "$port"; then break; fi
  if ! kill -0 "$server_pid" 2>/dev/null; then
    tail -n 20 "$data/server.log" >&2
    echo "error: the server did not start (log: $data/server.log)" >&2
    exit 1
  fi
  sleep 0.1
done
echo "server on http://127.0.0.1:$port/ (data in $data)"
if [ -n "$web_root" ]; then
  if [ "$listen" = 127.0.0.1 ]; then
    echo "web client on http://127.0.0.1:$port/ (this machine only; TOFFOLA_LISTEN=0.0.0.0 lets a phone on the network in)"
  elif [ -n "$lan" ]; then
    echo "web client on http://127.0.0.1:$port/; a phone on this network opens http://$lan:$port/"
  else
    echo "web client on http://127.0.0.1:$port/; no network address of this machine found for a phone"
  fi
fi

if [ "${1:-}" = --serve ]; then
  echo "serving until Ctrl+C (no game window)"
  if ! wait "$server_pid"; then
    echo "error: the server stopped (log: $data/server.log)" >&2
    exit 1
  fi
  exit 0
fi

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "no display (DISPLAY and WAYLAND_DISPLAY are unset): the built-in player tours the game instead"
  (umask 077 && mkdir -p "$outbox")
  "$game" --data-dir "$client" --headless --autoplay --outbox "$outbox" "$@"
else
  "$game" --data-dir "$client" "$@"
fi
