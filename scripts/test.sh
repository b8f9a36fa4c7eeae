#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Release suite, the same suite
# built with AddressSanitizer and UndefinedBehaviorSanitizer, then the benchmarks in smoke mode.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

export CCACHE_SLOPPINESS=time_macros CCACHE_NOHASHDIR=true
jobs=$(nproc)

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$jobs"

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_BUILD_BENCHMARKS=OFF
cmake --build build/sanitize -j "$jobs"

# Editor tests open real windows: give them a virtual display.
display=()
command -v xvfb-run >/dev/null && display=(xvfb-run -a -s "-screen 0 1280x800x24")

"${display[@]}" ctest --test-dir build/sanitize -LE bench -j "$jobs" --output-on-failure
"${display[@]}" ctest --test-dir build/release -j "$jobs" --output-on-failure
