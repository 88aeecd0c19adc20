#!/usr/bin/env bash
# Pictures of the level map and its popups for docs/screenshots/: starts a throw-away
# toffola-server with a player at frontier 12, signs in and takes each screen with
# `toffola --script FILE --screenshot PNG`, portrait and landscape.
# Usage: scripts/progress-screenshots.sh [output folder]   (after a release build)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release
out=${1:-docs/screenshots}
work=$(mktemp -d /tmp/toffola-progress-shots.XXXXXX)
server_pid=
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$out"

# shellcheck source=scripts/screenshot-server.sh
source scripts/screenshot-server.sh
start_screenshot_server
name=mira
password=Sweet-pass-42
post kt_Register.php "name=$name&nick=Mira&password=$password&kills=0&deaths=1&score=0&coins=0&email=$name@example.com&multiemail=0&emailVerification=1&uIP=127.0.0.1&hash=$(sig "$name$password")" >/dev/null
record=$(post kt_Login.php "name=$name&password=$password")
session=$(cut -d'|' -f16 <<<"$record")
# Frontier 12, 45 gems, 3 of 5 lives, 18,400 points (again before each picture: every run
# claims the day's reward on a fresh device).
reset_record() {
  post kt_DataBase.php "kills=18400&deaths=12&score=45&Life=3&CheckMessage=0&name=$name&typ=1&hash=$(sig "$name")&session=$session" >/dev/null
}

# The stars earned on this device, then the map with the day's reward offered.
daily="type SignIn/UserName $name
type SignIn/Password $password
click SignIn/SignInButton
wait-for Welcome
$(for n in $(seq 1 11); do echo "prefs Level.$(printf %03d "$n").StarsCount $(((n % 3) + 1))"; done)
prefs Score11 12750
click Welcome/Play
wait-for Daily/Image/Claim
wait 1"
map="$daily
click Daily/Image/Claim
wait 2"
declare -A scripts=(
  [daily]="$daily"
  [map]="$map"
  [pre-play]="$map
prefs MulticolorCandy 2
click Level_12
wait 1
click MenuPlay/Image/Boosters/Boost1
wait 0.5"
  [level-complete]="$map
click Level_11
click MenuPlay/Image/Close
popup MenuComplete
wait 2"
  [failed]="$map
popup PreFailed
wait 1"
  [level-failed]="$map
popup MenuFailed
wait 1"
  [life-shop]="$map
click Lifes/Plus
wait 1"
  [boost-shop]="$map
click Level_12
wait 1
click MenuPlay/Image/Boosters/Boost3
wait 1"
  [settings]="$map
click SettingsButton
wait 1"
  [wheel]="$map
click BonusSpinButton
wait 1"
  [wheel-spinning]="$map
click BonusSpinButton
click BonusSpin/Image/BuyPlay
wait 1.2"
)
for shot in "${!scripts[@]}"; do
  for shape in portrait landscape; do
    size="--width 720 --height 1280"
    [[ $shape == landscape ]] && size="--width 1280 --height 720"
    printf '%s\n' "${scripts[$shot]}" >"$work/$shot.txt"
    reset_record
    # shellcheck disable=SC2086
    "$bin/src/app/toffola" --server "$url" --data-dir "$work/device-$shot-$shape" $size \
      --script "$work/$shot.txt" --screenshot "$out/progress-$shot-$shape.png" --after 0.2 \
      2>"$work/$shot.log" || { echo "$shot failed:"; cat "$work/$shot.log"; exit 1; }
    echo "$out/progress-$shot-$shape.png"
  done
done
