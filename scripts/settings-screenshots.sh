#!/usr/bin/env bash
# Pictures of the settings and of play in motion for docs/screenshots/, portrait (540 x 960) and
# landscape (960 x 540), each from a fresh data folder on a virtual clock: the settings popup
# with its four switches (the colour-blind set switched on over the board), a level in the
# colour-blind item set, and a bonus pair going off and the cascade after it (a simulated swap
# of level 8 with a striped item and a wrapped one side by side, recorded as a replay and shown
# paused at those frames). usage: scripts/settings-screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release}/src/app/toffola
out=docs/screenshots
pair=tests/scenes/fixtures/bonus_pair.json
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\n' 'wait 2' 'click PauseButton' 'wait-for MenuPause/Panel/Settings' \
  'click MenuPause/Panel/Settings' 'wait 0.5' 'click Settings/Image/ItemSet' >"$work/settings.txt"
printf '%s\n' 'swap 3 3 4 3' 'wait 2' >"$work/pair.txt"
"$game" sim --level-file "$pair" --script "$work/pair.txt" --replay-out "$work/pair.jsonl" \
  --data-dir "$work/sim" >/dev/null
# The frames after the swap (at frame 97): the pair's lines going off, the items falling after.
moments=(bonus-pair:116 cascade:140)
for shape in portrait:540:960 landscape:960:540; do
  IFS=: read -r orientation width height <<<"$shape"
  size=(--width "$width" --height "$height")
  shoot() {  # data folder, picture, the game's options
    local data=$1 picture=$2
    shift 2
    env -u DISPLAY "$game" "$@" "${size[@]}" --frame-dt 0.016667 --data-dir "$data" \
      --screenshot "$out/$picture-$orientation.png" >/dev/null 2>&1
  }
  rm -rf "$work/data" && mkdir "$work/data"
  shoot "$work/data" settings --level 6 --script "$work/settings.txt" --after 0.5
  rm -rf "$work/data" && mkdir "$work/data"
  printf '{"version": 1, "ints": {"ItemSet": 1}}\n' >"$work/data/prefs.json"
  shoot "$work/data" colour-blind --level 7 --autoplay --after 9
  for moment in "${moments[@]}"; do
    IFS=: read -r name frame <<<"$moment"
    shoot "$work/data" "$name" --replay "$work/pair.jsonl" --level-file "$pair" --pause-at "$frame"
  done
done
ls -l "$out"/{settings,colour-blind,bonus-pair,cascade}-*.png
