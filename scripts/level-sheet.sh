#!/usr/bin/env bash
# The contact sheet of every shipped level for docs/levels/: each level drawn by the game
# (`toffola --level N --screenshot PNG`, under its own Xvfb display when there is none), then put
# ten to a page by scripts/level_sheet.py.
# Usage: scripts/level-sheet.sh [output folder]   (after a release build; needs python3-pil)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/levels}
bin=build/release/src/app/toffola
# The level flies in after the start; under load it may take a few seconds to stand still.
after=${TOFFOLA_SHEET_AFTER:-5}
jobs=${TOFFOLA_SHEET_JOBS:-4}
work=$(mktemp -d /tmp/toffola-sheet.XXXXXX)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

if [ -z "${DISPLAY:-}" ]; then
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n 1 "$work/display")"
fi

levels=$(ls Resources/Levels | sed -n 's/^Level_\([0-9]*\)\.json$/\1/p' | sort -n)
mkdir -p "$work/shots"
# One game a level, each with a data folder of its own (a guest who may open every level).
printf '%s\n' $levels | xargs -P "$jobs" -I{} sh -c '
  mkdir -p "$1/data/$2"
  "$3" --data-dir "$1/data/$2" --level "$2" --screenshot "$1/shots/Level_$2.png" --after "$4" \
    >"$1/data/$2/log" 2>&1 || { echo "level $2: no picture" >&2; cat "$1/data/$2/log" >&2; exit 255; }
' _ "$work" {} "$bin" "$after"
/usr/bin/python3 scripts/level_sheet.py "$work/shots" "$out"
