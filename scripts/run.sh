#!/usr/bin/env bash
# Installs what is missing, builds the deliverables in Release and installs them where a
# Linux user's host finds them: VST3 bundles in ~/.vst3, factory patches in the shared data
# folder (below KORVANE_DATA_ROOT when it is set). Starts the standalone program when one has
# been built (with an argument, Dunmoor or Velotone, that product's) and a display is there;
# without one it says how to start it and exits 0.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

export CCACHE_SLOPPINESS=time_macros CCACHE_NOHASHDIR=true
cmake -S . -B build/main -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_TESTS=OFF -DKORVANE_BUILD_BENCHMARKS=OFF
cmake --build build/main -j "$(nproc)"
# Runs the install steps of the deliverables, among them the factory patches.
cmake --install build/main

mapfile -t bundles < <(find build/main/deliverables -type d -path '*/Release/VST3/*.vst3' -prune 2>/dev/null)
if [ ${#bundles[@]} -eq 0 ]; then
    echo "No plug-in has been built yet."
fi
for bundle in "${bundles[@]}"; do
    mkdir -p "$HOME/.vst3"
    rm -rf "$HOME/.vst3/$(basename "$bundle")"
    cp -r "$bundle" "$HOME/.vst3/"
    echo "Installed $HOME/.vst3/$(basename "$bundle")"
done

product="${1:-}"
standalone=$(find build/main/deliverables -type f -executable -path "*/${product}*_artefacts/Release/Standalone/*" 2>/dev/null | sort | head -n 1)
if [ -z "$standalone" ]; then
    exit 0
fi

# The standalone program opens a window on an X11 display. A local display (":0") must have
# its socket; a remote one is taken on trust.
has_display() {
    [ -n "${DISPLAY:-}" ] || return 1
    case "$DISPLAY" in
        :*) local number=${DISPLAY#:}; [ -S "/tmp/.X11-unix/X${number%%.*}" ] ;;
        *) return 0 ;;
    esac
}

if ! has_display; then
    echo
    echo "Built and installed. The standalone program needs an X11 display, and there is none"
    echo "here (DISPLAY is ${DISPLAY:-not set}). Start it on a machine with a desktop, or under"
    echo "a virtual display (package xvfb):"
    echo "    xvfb-run -a \"$(pwd)/$standalone\""
    exit 0
fi

exec "$standalone"
