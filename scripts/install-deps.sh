#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those that are missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config ccache
    juce-modules-source
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth x11-apps x11-utils imagemagick
    zlib1g-dev
    libjack-jackd2-dev
    fonts-open-sans fonts-roboto-unhinted fonts-dseg
    fluid-soundfont-gm
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "These Debian packages are missing: ${missing[*]}" >&2
            echo "Run this as root, or install sudo and give this user the right to use it." >&2
            exit 1
        fi
        sudo_cmd=(sudo)
    fi

    # apt prints little while it works: say what is happening and for how long.
    echo "Installing ${#missing[@]} Debian packages with apt-get: ${missing[*]}"
    echo "On a fresh Debian 12 this installs about 2 GB of packages and takes about 6 minutes,"
    echo "most of it without output."
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
