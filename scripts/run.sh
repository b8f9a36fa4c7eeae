#!/usr/bin/env bash
# Installs what is missing, builds the deliverables in Release and installs them where a
# Linux user's host finds them: VST3 bundles in ~/.vst3, factory patches in the shared data
# folder (below KORVANE_DATA_ROOT when it is set). Then starts a standalone program, Dunmoor's
# or the one named (Dunmoor or Velotone), when a display is there; without one it says how to
# start it and exits 0.
set -euo pipefail
cd "$(dirname "$0")/.."

# The products with a standalone program; Tarnex is a VST3 plug-in only.
programs=(Dunmoor Velotone)

usage() {
    local IFS='|'
    echo "Usage: bash scripts/run.sh [${programs[*]}]    (Dunmoor when none is named)"
}

# The name is checked before anything is installed or built, so a typing error costs nothing.
product=${programs[0]}
if [ $# -gt 1 ]; then
    usage >&2
    exit 2
elif [ $# -eq 1 ]; then
    case "$1" in
        -h|--help) usage; exit 0 ;;
    esac

    product=""
    for program in "${programs[@]}"; do
        [ "${1,,}" = "${program,,}" ] && product=$program
    done

    if [ -z "$product" ]; then
        if [ "${1,,}" = tarnex ]; then
            echo "Tarnex has no standalone program: it is a VST3 plug-in only, and" >&2
            echo "\"bash scripts/run.sh\" with no name builds and installs it with the others." >&2
        else
            names=$(printf '%s, ' "${programs[@]}")
            echo "There is no program called \"$1\". The programs are: ${names%, }." >&2
        fi
        usage >&2
        exit 2
    fi
fi

bash scripts/install-deps.sh

export CCACHE_SLOPPINESS=time_macros CCACHE_NOHASHDIR=true
echo "Building the plug-ins and programs in Release into build/main: about 6 minutes on 4 cores"
echo "the first time, seconds after that."
cmake -S . -B build/main -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_TESTS=OFF -DKORVANE_BUILD_BENCHMARKS=OFF
cmake --build build/main -j "$(nproc)"
# Runs the install steps of the deliverables, among them the factory patches.
cmake --install build/main

mapfile -t bundles < <(find build/main/deliverables -type d -path '*/Release/VST3/*.vst3' -prune 2>/dev/null)
if [ ${#bundles[@]} -eq 0 ]; then
    echo "No plug-in has been built." >&2
    exit 1
fi
for bundle in "${bundles[@]}"; do
    mkdir -p "$HOME/.vst3"
    rm -rf "$HOME/.vst3/$(basename "$bundle")"
    cp -r "$bundle" "$HOME/.vst3/"
    echo "Installed $HOME/.vst3/$(basename "$bundle")"
done

standalone=$(find build/main/deliverables -type f -executable -path "*/${product}_artefacts/Release/Standalone/${product}" 2>/dev/null | head -n 1)
if [ -z "$standalone" ]; then
    echo "The build made no standalone program of $product." >&2
    exit 1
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

echo "Starting $product."
exec "$standalone"
