#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Release suite, the same suite
# built with AddressSanitizer and UndefinedBehaviorSanitizer, the threading stress test built
# with ThreadSanitizer, then the benchmarks in smoke mode. Fails when a test leaves anything in
# the temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# The three builds and ccache's cache take about 9.4 GB; say what there is before starting.
echo "The builds need about 9.4 GB of disk; free here:"
df -h . | tail -1

export CCACHE_SLOPPINESS=time_macros CCACHE_NOHASHDIR=true
jobs=$(nproc)

echo "Building the Release tests and benchmarks into build/release: about 10 to 15 minutes on 4 cores the first time."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$jobs"

echo "Building the tests with AddressSanitizer into build/sanitize: about 10 minutes on 4 cores the first time."
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_BUILD_BENCHMARKS=OFF
cmake --build build/sanitize -j "$jobs"

# Only the test labelled "threading" is built and run under ThreadSanitizer.
echo "Building the threading stress test with ThreadSanitizer into build/tsan: about 4 minutes on 4 cores the first time."
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZE_THREAD=ON -DKORVANE_BUILD_BENCHMARKS=OFF
cmake --build build/tsan -j "$jobs" --target dunmoor_processor_threading_tests

# Editor tests open real windows: give them a virtual display.
display=()
command -v xvfb-run >/dev/null && display=(xvfb-run -a -s "-screen 0 1280x800x24")

# Every test works in a folder of its own and removes it. The tests of this run get a
# temporary folder of their own, so that what one leaves is seen, whatever else runs on the
# machine at the same time.
test_tmp=$(mktemp -d "${TMPDIR:-/tmp}/korvane-tests.XXXXXX")
trap 'rm -rf "$test_tmp"' EXIT
# Open to every user, as the system's temporary folder is: some tests run part of themselves
# as another user.
chmod 1777 "$test_tmp"
export TMPDIR=$test_tmp

echo "Running the tests built with AddressSanitizer: a few minutes."
"${display[@]}" ctest --test-dir build/sanitize -LE bench -j "$jobs" --output-on-failure
echo "Running the threading stress test under ThreadSanitizer: a few seconds."
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --test-dir build/tsan -L threading --output-on-failure
echo "Running the Release tests and the benchmarks in smoke mode: about a minute."
"${display[@]}" ctest --test-dir build/release -j "$jobs" --output-on-failure

left=$(find "$test_tmp" -mindepth 1 -maxdepth 3 | head -n 20)
if [ -n "$left" ]; then
    echo "The tests left files in the temporary folder (the first 20):" >&2
    echo "${left//$test_tmp\//  }" >&2
    exit 1
fi
echo "All tests passed, and the temporary folder is as they found it."
