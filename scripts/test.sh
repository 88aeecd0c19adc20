#!/usr/bin/env bash
# Runs every test: installs missing Debian packages, builds the release and the sanitizer
# configurations, starts the services the tests use, runs CTest on each and a short fuzz pass.
# The thread-sanitizer configuration builds and runs the server's tests only (the whole game
# under it would cost CI more time than its few threads are worth). After each CTest run it says
# how many tests skipped and why.
# Usage: scripts/test.sh [extra ctest arguments, e.g. -L unit]
#   TOFFOLA_JOBS   build and test jobs at once (default: one per processor)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
jobs=${TOFFOLA_JOBS:-$(nproc)}

source scripts/test-services.sh

# The skipped tests of the last CTest run in build folder $2 (preset $1), counted by the reason
# their GTEST_SKIP gave.
skip_summary() {
  local log="$2/Testing/Temporary/LastTest.log" reasons total
  [ -f "$log" ] || return 0
  reasons=$(awk '
    /: Skipped$/ { reason = ""; open = 1; next }
    open && /^\[  SKIPPED \]/ { print (reason == "" ? "(no reason given)" : reason); open = 0; next }
    open { reason = reason == "" ? $0 : reason " " $0 }' "$log" | sort | uniq -c | sort -rn)
  total=$(awk '{ n += $1 } END { print n + 0 }' <<<"$reasons")
  echo "== $1: $total tests skipped"
  if [ -n "$reasons" ]; then echo "$reasons"; fi
}

# Under CI the build folder of a configuration is removed once its tests ran: the clone is thrown
# away afterwards, and the release and sanitizer folders together need several GB a small CI disk
# may not have.
free_ci_build() {
  if [ "${CI:-}" = true ]; then rm -rf "build/$1"; fi
}

# What failed, repeated at the very end: a long log's tail is often all that is read.
failures=()
failed() {
  local list="$2/Testing/Temporary/LastTestsFailed.log" names=""
  if [ -f "$list" ]; then names=$(cut -d: -f2- "$list" | paste -sd ' ' -); fi
  failures+=("$1 tests: ${names:-(see its run above)}")
}

echo "== disk: $(df -h --output=avail . | tail -n 1 | tr -d ' ') free here"
for preset in release asan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  if ! ctest --preset "$preset" -j "$jobs" --timeout 600 "$@"; then failed "$preset" "build/$preset"; fi
  skip_summary "$preset" "build/$preset"
  # The README's first command on a fresh clone and home, with this build's programs.
  if [ "$preset" = release ] && (($# == 0)); then
    echo "== first run of scripts/run.sh"
    if ! scripts/first-run-check.sh build/release; then failures+=("first run of scripts/run.sh"); fi
  fi
  free_ci_build "$preset"
done

echo "== tsan: configure and build (the server and its tests)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
echo "== tsan: test (the server's tests)"
if ! ctest --preset tsan -j "$jobs" --timeout 600 "$@"; then failed tsan build/tsan; fi
skip_summary tsan build/tsan
free_ci_build tsan

# A short fuzz pass over every parser of outside input (skipped when only some tests were asked for).
if (($# == 0)); then
  echo "== fuzz"
  if ! scripts/fuzz.sh "${TOFFOLA_FUZZ_SECONDS:-10}"; then failures+=(fuzz); fi
fi

if ((${#failures[@]} == 0)); then
  echo "== all passed"
  exit 0
fi
echo "== FAILED:"
printf '   %s\n' "${failures[@]}"
exit 1
