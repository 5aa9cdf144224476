#!/usr/bin/env bash
# Shared by ./run and ./test: installs the Debian packages the build needs when any is missing,
# then configures and builds incrementally. build/ builds with Qt 6, build-qt5/ with Qt 5.15.
set -euo pipefail

TREVOLAN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TREVOLAN_BUILD="${TREVOLAN_BUILD:-$TREVOLAN_ROOT/build}"
TREVOLAN_BUILD_QT5="${TREVOLAN_BUILD_QT5:-$TREVOLAN_ROOT/build-qt5}"
export TREVOLAN_ROOT TREVOLAN_BUILD TREVOLAN_BUILD_QT5

TREVOLAN_PACKAGES=(
    build-essential cmake
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    qtbase5-dev qttools5-dev qttools5-dev-tools
    zip unzip
    pkg-config libzip-dev zlib1g-dev 7zip
    xvfb xauth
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

# The Qt major version (6 or 5) the build folder $1 is configured for; nothing when it is not.
trevolan_configured_qt() {
    sed -n 's/^TREVOLAN_QT_MAJOR:STRING=//p' "$1/CMakeCache.txt" 2>/dev/null || true
}

# Builds in folder $1 with Qt $2 (6 or 5) the targets named after them, or everything when none is
# named. A folder not yet configured for that Qt (new, or configured for the other one) is configured.
trevolan_build_in() {
    local build="$1" qt="$2"
    shift 2
    if [ "$(trevolan_configured_qt "$build")" != "$qt" ]; then
        rm -f "$build/CMakeCache.txt"
        cmake -S "$TREVOLAN_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTREVOLAN_QT_MAJOR="$qt"
    fi
    local targets=()
    for target in "$@"; do targets+=(--target "$target"); done
    cmake --build "$build" -j "$(nproc)" "${targets[@]}"
}

# Builds the named targets with Qt 6 in $TREVOLAN_BUILD (everything when none is named).
trevolan_build() {
    trevolan_build_in "$TREVOLAN_BUILD" 6 "$@"
}

# Installs what is missing, then builds the named targets with Qt 6 (everything when none is named).
trevolan_setup() {
    if command -v dpkg-query >/dev/null 2>&1; then
        trevolan_install_packages
    fi
    trevolan_build "$@"
}
