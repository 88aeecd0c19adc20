#!/usr/bin/env bash
# Runs every test: installs missing Debian packages, builds the release and the sanitizer
# configurations, starts the services the tests use and runs CTest on both.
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
exit $status
