#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (default 20 s),
# seeded from the shipped files. Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
targets=(fuzz_level_record fuzz_form_decoder fuzz_reply_text fuzz_account_replies)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${TOFFOLA_JOBS:-$(nproc)}" --target "${targets[@]}"

work=$(mktemp -d /tmp/toffola-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/fuzz_level_record" "$work/fuzz_form_decoder" "$work/fuzz_reply_text" \
  "$work/fuzz_account_replies"
cp Resources/Levels/*.json "$work/fuzz_level_record/"
printf '\0name=a%%20b&pass=x+y' >"$work/fuzz_form_decoder/seed"
printf 'success|ann|Ann|10|3|5|60|0|7||100|127.0.0.1|5|0||tok\n' >"$work/fuzz_reply_text/seed"
cp "$work/fuzz_reply_text/seed" "$work/fuzz_account_replies/record"
printf 'result\nann|cheating|10.0.0.1|Admin\n' >"$work/fuzz_account_replies/bans"
printf 'ann|Ann|1009|3|1009|0\nbo|Agent009|50|2|50|1\n' >"$work/fuzz_account_replies/ranking"
printf 'Lost|My level is gone||12|Walker\n' >"$work/fuzz_account_replies/tickets"

status=0
for t in "${targets[@]}"; do
  echo "== $t for ${seconds}s"
  if ! (cd "$work" && "$OLDPWD/build/fuzz/fuzz/$t" -max_total_time="$seconds" -timeout=10 \
          -rss_limit_mb=2048 -print_final_stats=0 "$work/$t" 2>"$work/$t.log"); then
    tail -n 40 "$work/$t.log"
    status=1
  else
    grep -E '^Done|#[0-9]+.*DONE' "$work/$t.log" | tail -n 1 || true
  fi
done
exit $status
