#!/usr/bin/env bash
# Takes the level screen's screenshots in docs/screenshots/ with the game itself, portrait and
# landscape, each on a virtual clock from a fresh data folder (so they come out the same every
# time). usage: scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release}/src/app/toffola
out=docs/screenshots
mkdir -p "$out"
data=$(mktemp -d)
scripts=$(mktemp -d)
trap 'rm -rf "$data" "$scripts"' EXIT
# The player gives up on the continue offer: the failed menu.
printf '%s\n' 'wait-for PreFailed/Image/Banner/Buttons/GiveUp' \
  'click PreFailed/Image/Banner/Buttons/GiveUp' 'wait-for MenuFailed/Image/Retry' 'wait 1.5' \
  >"$scripts/give-up.txt"
# The pause panel, whose settings lead back to the map.
printf '%s\n' 'wait 2' 'click PauseButton' 'wait-for MenuPause/Panel/Settings' >"$scripts/pause.txt"

# name, seconds of play (after the script, if any), then the game's own options
shots=(
  "collect-items|9|--level 7 --autoplay"
  "time-level|12|--level 15 --autoplay"
  "sugar|8|--level 17 --autoplay"
  "jelly|8|--level 5 --autoplay"
  "solid-blocks|8|--level 6 --autoplay"
  "ingredients|8|--level 16 --autoplay"
  "score|8|--level 8 --autoplay"
  "hint|3.78|--level 7"
  "tutorial-level-1|4|--level 1"
  "won|14|--level-file tests/scenes/fixtures/quick_win.json --autoplay"
  "won-level-1|45|--level 1 --autoplay"
  "lost|10|--level-file tests/scenes/fixtures/quick_loss.json --autoplay"
  "paused|0.5|--level 6 --script $scripts/pause.txt"
  "gave-up|0.2|--level-file tests/scenes/fixtures/quick_loss.json --autoplay --script $scripts/give-up.txt"
)
for shot in "${shots[@]}"; do
  IFS='|' read -r name after options <<<"$shot"
  for shape in portrait:540:960 landscape:960:540; do
    IFS=: read -r orientation width height <<<"$shape"
    rm -rf "$data"/*
    # shellcheck disable=SC2086
    env -u DISPLAY "$game" $options --width "$width" --height "$height" --frame-dt 0.016667 --data-dir "$data" \
      --screenshot "$out/$name-$orientation.png" --after "$after" >/dev/null 2>&1
  done
done

# The level editor (1280 x 800): a shaped board with teleports and obstacles, the checker marking
# the cells of a broken record, and the bot's result (its games on the real clock).
env -u DISPLAY "$game" edit 81 --frame-dt 0.016667 --screenshot "$out/editor-shaped-board.png" \
  --after 0.5 >/dev/null 2>&1
env -u DISPLAY "$game" edit --file tests/editor/fixtures/broken_cells.json --frame-dt 0.016667 \
  --screenshot "$out/editor-checker.png" --after 0.5 >/dev/null 2>&1
env -u DISPLAY "$game" edit 81 --bot --games 30 --screenshot "$out/editor-bot.png" --after 0.5 \
  >/dev/null 2>&1
ls -l "$out"
