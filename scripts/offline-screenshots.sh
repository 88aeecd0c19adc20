#!/usr/bin/env bash
# Pictures of the game offline for docs/screenshots/: a player signs in against a throw-away
# toffola-server and goes on to the map (and into level 1); the server is stopped there, and the
# picture is taken once the game shows its offline banner.
# Usage: scripts/offline-screenshots.sh [output folder]   (after a release build, with DISPLAY)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release
out=${1:-docs/screenshots}
work=$(mktemp -d /tmp/toffola-offline.XXXXXX)
server_pid=
game_pid=
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$out"
# shellcheck source=scripts/screenshot-server.sh
source scripts/screenshot-server.sh
password=Sweet-pass-42
to_map='type SignIn/UserName mira
type SignIn/Password Sweet-pass-42
click SignIn/SignInButton
wait-for Welcome
click Welcome/Play
wait-for Daily/Image/Claim
click Daily/Image/Claim
wait-for Level_1'
declare -A scripts=(
  [map]="$to_map"
  [level]="$to_map
click Level_1
click MenuPlay/Image/Play
wait-for Limit
wait-for CanvasAds/HouseAd/Card/Close
click CanvasAds/HouseAd/Card/Close"
)
# The record saves the game logs before the server is stopped: the map's start (3) and the
# level's preparation (4).
declare -A saves=([map]=3 [level]=4)
for shot in "${!scripts[@]}"; do
  start_screenshot_server
  post kt_Register.php "name=mira&nick=Mira&password=$password&kills=0&deaths=1&score=0&coins=0&email=mira@example.com&multiemail=0&emailVerification=1&uIP=127.0.0.1&hash=$(sig "mira$password")" >/dev/null
  printf '%s\nwait-for kt_DataBase/NoConnection\n' "${scripts[$shot]}" >"$work/$shot.txt"
  "$bin/src/app/toffola" --server "$url" --data-dir "$work/device-$shot" --width 720 --height 1280 \
    --script "$work/$shot.txt" --screenshot "$out/offline-$shot.png" --after 1 >"$work/$shot.log" 2>&1 &
  game_pid=$!
  for _ in $(seq 1 300); do
    [ "$(grep -c 'User data save!' "$work/$shot.log" || true)" -ge "${saves[$shot]}" ] && break
    sleep 0.1
  done
  kill "$server_pid"
  wait "$server_pid" 2>/dev/null || true
  server_pid=
  rm -rf "$work/server"
  wait "$game_pid" || { echo "$shot failed:"; cat "$work/$shot.log"; exit 1; }
  game_pid=
  echo "$out/offline-$shot.png"
done
# The sign-in screen with no server at all: the guest button is the way in.
printf 'wait-for kt_DataBase/NoConnection\n' >"$work/sign-in.txt"
"$bin/src/app/toffola" --server http://127.0.0.1:9/ --data-dir "$work/device-sign-in" \
  --width 720 --height 1280 --script "$work/sign-in.txt" --screenshot "$out/offline-sign-in.png" \
  --after 1 >"$work/sign-in.log" 2>&1 || { echo "sign-in failed:"; cat "$work/sign-in.log"; exit 1; }
echo "$out/offline-sign-in.png"
