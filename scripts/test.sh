#!/usr/bin/env bash
# Runs every test: installs missing Debian packages, builds the release and the sanitizer
# configurations, starts the services the tests use, runs CTest on each and a short fuzz pass.
# The thread-sanitizer configuration builds and runs the server's tests only (the whole game
# under it would cost CI more time than its few threads are worth).
# Usage: scripts/test.sh [extra ctest arguments, e.g. -L unit]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
jobs=$(nproc)

source scripts/test-services.sh

status=0
for preset in release asan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  if ! ctest --preset "$preset" -j "$jobs" --timeout 600 "$@"; then status=1; fi
done

echo "== tsan: configure and build (the server and its tests)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
echo "== tsan: test (the server's tests)"
if ! ctest --preset tsan -j "$jobs" --timeout 600 "$@"; then status=1; fi

# A short fuzz pass over every parser of outside input (skipped when only some tests were asked for).
if (($# == 0)); then
  echo "== fuzz"
  if ! scripts/fuzz.sh "${TOFFOLA_FUZZ_SECONDS:-10}"; then status=1; fi
fi
exit $status
