#!/usr/bin/env bash
# Pictures of the advertising and store cards for docs/screenshots/: against a throw-away
# toffola-server, a guest on a fresh device with 60 gems and 3 lives opens the map, claims the
# day's reward, and each card is reached with
# `toffola --script FILE --screenshot PNG`, portrait and landscape (the house ads and the store
# as the shipped settings records have them: fill after 0.5 s, the player confirms purchases).
# Usage: scripts/ads-screenshots.sh [output folder]   (after a release build)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release
out=${1:-docs/screenshots}
work=$(mktemp -d /tmp/toffola-ads-shots.XXXXXX)
server_pid=
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$out"

# shellcheck source=scripts/screenshot-server.sh
source scripts/screenshot-server.sh
start_screenshot_server

map="prefs Guest.Score 60
prefs Guest.Life 3
prefs Guest.Deaths 12
wait-for Guest
wait 1
click Guest
wait-for Daily/Image/Claim
click Daily/Image/Claim
wait 1"
# name|seconds before the picture|script
shots=(
  "banner|0.3|$map"
  "gem-shop|0.3|$map
click Gems/Plus"
  "purchase-confirmation|0.3|$map
click Gems/Plus
click GemsShop/Image/Pack2/Buy"
  "waiting|0.05|$map
click Lifes/Plus
click LiveShop/Image/Buttons/BuyLife"
  "interstitial|1|$map
click Lifes/Plus
click LiveShop/Image/Buttons/BuyLife"
  "rewarded-video|1.2|$map
click Gems/Plus
wait 1
click GemsShop/Image/WatchVideo"
)
for shot in "${shots[@]}"; do
  name=${shot%%|*}
  rest=${shot#*|}
  after=${rest%%|*}
  script=${rest#*|}
  for shape in portrait landscape; do
    size="--width 720 --height 1280"
    [[ $shape == landscape ]] && size="--width 1280 --height 720"
    printf '%s\n' "$script" >"$work/$name.txt"
    # shellcheck disable=SC2086
    "$bin/src/app/toffola" --server "$url" --data-dir "$work/device-$name-$shape" $size --script "$work/$name.txt" \
      --screenshot "$out/ads-$name-$shape.png" --after "$after" 2>"$work/$name.log" ||
      { echo "$name failed:"; cat "$work/$name.log"; exit 1; }
    echo "$out/ads-$name-$shape.png"
  done
done
