#!/usr/bin/env bash
# Installs what is missing, builds the deliverables in Release and installs them where a
# Linux user's host finds them: VST3 bundles in ~/.vst3, factory patches in the shared data
# folder (below KORVANE_DATA_ROOT when it is set). Starts the standalone program when one has
# been built; with an argument (Dunmoor, Velotone), that product's standalone program.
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
if [ -n "$standalone" ]; then
    exec "$standalone"
fi
