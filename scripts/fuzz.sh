#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each through CTest (label fuzz) for a bounded
# time (default 20 s a target), seeded from fuzz/corpus/ and the shipped level files; a target
# first replays every seed and past crash input. Inputs of a new crash are left in
# build/fuzz/fuzz/work/<target>/crashes/. Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
jobs=${TOFFOLA_JOBS:-$(nproc)}

cmake --preset fuzz -DTOFFOLA_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs" --timeout $((seconds * 3 + 120))
