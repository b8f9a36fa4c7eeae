#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Release suite, the same suite
# built with AddressSanitizer and UndefinedBehaviorSanitizer, the threading stress tests built
# with ThreadSanitizer, then the benchmarks in smoke mode.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# The three builds take about 5 GB; say what there is before starting.
df -h . | tail -1

export CCACHE_SLOPPINESS=time_macros CCACHE_NOHASHDIR=true
jobs=$(nproc)

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$jobs"

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_BUILD_BENCHMARKS=OFF
cmake --build build/sanitize -j "$jobs"

# Only the tests labelled "threading" are built and run under ThreadSanitizer.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZE_THREAD=ON -DKORVANE_BUILD_BENCHMARKS=OFF
cmake --build build/tsan -j "$jobs" --target dunmoor_processor_threading_tests

# Editor tests open real windows: give them a virtual display.
display=()
command -v xvfb-run >/dev/null && display=(xvfb-run -a -s "-screen 0 1280x800x24")

"${display[@]}" ctest --test-dir build/sanitize -LE bench -j "$jobs" --output-on-failure
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --test-dir build/tsan -L threading --output-on-failure
"${display[@]}" ctest --test-dir build/release -j "$jobs" --output-on-failure
