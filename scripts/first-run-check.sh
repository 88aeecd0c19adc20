#!/usr/bin/env bash
# The README's first command as a new user meets it: scripts/run.sh from a fresh clone of this
# checkout (its committed files) in a fresh home directory, each run bounded in time. To spare
# CI a second build it uses the programs of an existing build folder (TOFFOLA_BUILD_DIR);
# everything else is the real path: first-run configuration, secret, staff password, the
# server's start and stop.
#   With a display: the game must reach the sign-in screen (its script waits for the sign-in
#   button, then the window is written to a PNG) and no server may be left afterwards.
#   Without one: the built-in player's tour must sign up and print its level line; with no
#   emcc on PATH it must say in one line that the web client is skipped.
#   The web step: `run.sh --serve` with a page and TOFFOLA_LISTEN=0.0.0.0 must serve the page
#   (GET and HEAD), the game's secret in never-cached settings, name the phone's address, keep
#   the secret out of its output and the server's log, and leave no server when stopped.
# Usage: scripts/first-run-check.sh [BUILD_DIR]   (default build/release)
#   TOFFOLA_FIRST_RUN_SHOT   where to keep the sign-in screenshot (default: thrown away)
#   TOFFOLA_WEB_ROOT         the built page for the web step (default: a one-file page; the
#                            script's part is the same)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")
work=$(mktemp -d /tmp/toffola-first-run.XXXXXX)
serve_pid=
trap 'if [ -n "$serve_pid" ]; then kill "$serve_pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT

fail() {
  echo "first run: $1" >&2
  for log in "$work"/*.log "$work"/home/.local/share/toffola/server/server.log; do
    if [ -s "$log" ]; then echo "--- $log" >&2; tail -n 30 "$log" >&2; fi
  done
  exit 1
}
port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

git clone -q . "$work/clone"
home=$work/home
mkdir -p "$home"
data=$home/.local/share/toffola
run() {
  env -u XDG_DATA_HOME -u TOFFOLA_WEB_ROOT -u TOFFOLA_LISTEN HOME="$home" TOFFOLA_BUILD_DIR="$build" \
    TOFFOLA_PORT="${TOFFOLA_PORT:-$((20000 + RANDOM % 20000))}" "$@"
}

server_left() {
  local port
  port=$(sed -n 's/^port *= *//p' "$data/server/server.conf" 2>/dev/null)
  [ -n "$port" ] && port_in_use "$port"
}

if [ -n "${DISPLAY:-}" ]; then
  echo "wait-for SignIn/SignInButton" >"$work/sign-in.txt"
  if ! run timeout 180 "$work/clone/scripts/run.sh" --script "$work/sign-in.txt" \
      --frame-dt 0.0166667 --screenshot "$work/sign-in.png" --after 0.5 >"$work/window.log" 2>&1; then
    fail "the game did not reach the sign-in screen"
  fi
  [ -s "$work/sign-in.png" ] || fail "no screenshot of the sign-in screen"
  if [ -n "${TOFFOLA_FIRST_RUN_SHOT:-}" ]; then cp "$work/sign-in.png" "$TOFFOLA_FIRST_RUN_SHOT"; fi
  if server_left; then fail "a server is still up after the game closed"; fi
else
  echo "first run: no DISPLAY, the window run is left out" >&2
fi

# PATH as it is, less the web toolchain.
no_emcc=$work/no-emcc
mkdir -p "$no_emcc"
IFS=: read -ra path_dirs <<<"$PATH"
for dir in "${path_dirs[@]}"; do
  if [ -d "$dir" ]; then ln -s "$dir"/* "$no_emcc"/ 2>/dev/null || true; fi  # the first one wins
done
rm -f "$no_emcc"/emcc* "$no_emcc"/em++*

# No display: the tour (after the window run, on the configuration that run made).
if ! run env -u DISPLAY -u WAYLAND_DISPLAY PATH="$no_emcc" timeout 300 \
    "$work/clone/scripts/run.sh" --levels 1 >"$work/headless.log" 2>&1; then
  fail "the headless tour failed"
fi
grep -q "^no display" "$work/headless.log" || fail "the headless run did not say there is no display"
[ "$(grep -c "^web client: skipped, no emcc on PATH" "$work/headless.log")" = 1 ] ||
  fail "without emcc the run did not say once that the web client is skipped"
grep -Eq "^level 1: (won|lost), " "$work/headless.log" || fail "no level line from the tour"
if server_left; then fail "a server is still up after the tour"; fi

# The first run's configuration: owner-only folders and files, one secret on both sides, the
# staff password printed once.
[ -s "$data/server/server.conf" ] || fail "no server.conf"
[ "$(stat -c %a "$data")" = 700 ] || fail "$data is not 0700"
[ "$(stat -c %a "$data/staff-password")" = 600 ] || fail "staff-password is not 0600"
secret=$(sed -n 's/^secret-key *= *//p' "$data/server/server.conf")
grep -q "\"SecretKey\": \"$secret\"" "$data/game/PortalisSettings.json" || fail "the secrets differ"
printed=$(cat "$work"/*.log | grep -c "^staff account: staff, password " || true)
[ "$printed" = 1 ] || fail "the staff password was printed $printed times, not once"

# The web step, open to the network.
page=${TOFFOLA_WEB_ROOT:-}
if [ -z "$page" ]; then
  page=$work/page
  mkdir -p "$page"
  echo "<!doctype html><title>Toffola</title>" >"$page/index.html"
fi
page=$(realpath "$page")
port=$(sed -n 's/^port *= *//p' "$data/server/server.conf")
env -u XDG_DATA_HOME HOME="$home" TOFFOLA_BUILD_DIR="$build" TOFFOLA_WEB_ROOT="$page" \
  TOFFOLA_LISTEN=0.0.0.0 "$work/clone/scripts/run.sh" --serve >"$work/serve.log" 2>&1 &
serve_pid=$!
for _ in $(seq 1 300); do
  if grep -q "^serving until" "$work/serve.log" || ! kill -0 "$serve_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
grep -q "^serving until" "$work/serve.log" || fail "run.sh --serve did not start serving"
grep -Eq "^web client on http://127\.0\.0\.1:$port/; (a phone on this network opens http://[0-9.]+:$port/|no network address)" \
  "$work/serve.log" || fail "no address for a phone"
# One request on its own connection: the reply's head and body as sent.
request() {
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf '%s %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' "$1" "$2" >&3
  timeout 10 cat <&3 | tr -d '\r'
  exec 3<&-
}
got=$(request GET /)
head=$(request HEAD /)
[[ $got == "HTTP/1.1 200 OK"* && $got == *"$(head -c 200 "$page/index.html" | head -n 1)"* ]] ||
  fail "the page is not served: ${got:0:200}"
[ "$head" = "$(sed -n '1,/^$/p' <<<"$got")" ] || fail "HEAD / does not answer GET's head alone"
settings=$(request GET /toffola-settings.json)
grep -q "^Cache-Control: no-store$" <<<"$settings" || fail "the page's settings may be cached"
grep -q "\"SecretKey\": \"$secret\"" <<<"$settings" || fail "the page does not get the game's secret"
if grep -q "$secret" "$work/serve.log" "$data/server/server.log"; then fail "the secret is in a log"; fi
kill -TERM "$serve_pid"
wait "$serve_pid" 2>/dev/null || true
serve_pid=
if server_left; then fail "a server is still up after run.sh --serve was stopped"; fi

reached=${DISPLAY:+"sign-in screen reached, "}
echo "first run: ${reached}the tour played level 1, the page was served, no server left"
