#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing, then builds Bullet
# from Debian's source package (scripts/build-bullet.sh, which reuses what it built).
# With --fuzz: only what the fuzz targets need besides (clang and its fuzzer runtime).
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config dpkg-dev xz-utils
    librecast-dev libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev
    libglm-dev libstb-dev libimgui-dev libsqlite3-dev nlohmann-json3-dev libspdlog-dev fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth libgl1-mesa-dri libegl1 libegl-mesa0
)
fuzz=false
if [ "${1:-}" = "--fuzz" ]; then
    fuzz=true
    packages=(clang libclang-rt-dev)
fi

missing=()
for pkg in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

install_missing() {
    echo "Installing missing packages: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then
        sudo=()
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null || [ -t 0 ]; then
        sudo=(sudo)
    else
        echo "error: these packages are missing and I cannot install them (not root, no sudo): ${missing[*]}" >&2
        echo "       install them with: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "error: apt-get not found; install these packages by hand: ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

[ ${#missing[@]} -eq 0 ] || install_missing
if ! $fuzz; then
    "$(dirname "$0")/build-bullet.sh"
fi
