#!/usr/bin/env bash
# Shared by ./run and ./test: installs the Debian packages the build needs when any is missing,
# then configures and builds incrementally in one build folder.
set -euo pipefail

TREVOLAN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TREVOLAN_BUILD="${TREVOLAN_BUILD:-$TREVOLAN_ROOT/build}"
export TREVOLAN_ROOT TREVOLAN_BUILD

TREVOLAN_PACKAGES=(
    build-essential cmake
    qtbase5-dev qttools5-dev qttools5-dev-tools
    zip unzip
    fontconfig fonts-dejavu-core
    dpkg-dev appstream desktop-file-utils
)

trevolan_missing_packages() {
    local missing=()
    for package in "${TREVOLAN_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    echo "${missing[@]:-}"
}

trevolan_install_packages() {
    local missing
    missing="$(trevolan_missing_packages)"
    [ -z "$missing" ] && return 0
    echo "Installing missing packages: $missing"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    # shellcheck disable=SC2086
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
}

# Builds the named targets, or everything when none is named.
trevolan_build() {
    if [ ! -f "$TREVOLAN_BUILD/CMakeCache.txt" ]; then
        cmake -S "$TREVOLAN_ROOT" -B "$TREVOLAN_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    local targets=()
    for target in "$@"; do targets+=(--target "$target"); done
    cmake --build "$TREVOLAN_BUILD" -j "$(nproc)" "${targets[@]}"
}

# Installs what is missing, then builds the named targets (everything when none is named).
trevolan_setup() {
    if command -v dpkg-query >/dev/null 2>&1; then
        trevolan_install_packages
    fi
    trevolan_build "$@"
}
