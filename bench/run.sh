#!/usr/bin/env bash
# Builds the benchmarks, makes their inputs, and runs every case beside its baseline in the same run,
# printing ratios. Each case is a script bench/<name>.sh (everything here but run.sh) defining
# bench_case_<name>; run all with `bench/run.sh`, or some with `bench/run.sh download_throughput`.
# Never part of ./test. Inputs and outputs go to $TREVOLAN_BENCH_WORK (default <build>/bench-work).
# Builds with Qt 6 in build/; TREVOLAN_QT=5 builds with Qt 5.15 in build-qt5/.
set -euo pipefail

TREVOLAN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TREVOLAN_QT="${TREVOLAN_QT:-6}"
if [ "$TREVOLAN_QT" = 5 ]; then
    TREVOLAN_BUILD="${TREVOLAN_BUILD:-$TREVOLAN_ROOT/build-qt5}"
else
    TREVOLAN_BUILD="${TREVOLAN_BUILD:-$TREVOLAN_ROOT/build}"
fi
TREVOLAN_BENCH_WORK="${TREVOLAN_BENCH_WORK:-$TREVOLAN_BUILD/bench-work}"
export TREVOLAN_ROOT TREVOLAN_BUILD TREVOLAN_BENCH_WORK
# shellcheck source=../scripts/setup.sh
source "$TREVOLAN_ROOT/scripts/setup.sh"

# Installs a Debian package a baseline needs when its command is missing.
bench_need() {
    local command="$1" package="${2:-$1}"
    command -v "$command" >/dev/null 2>&1 && return 0
    echo "Installing $package for the baselines"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$package"
}

# Milliseconds since the epoch.
bench_now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The middle value of the numbers given.
bench_median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# "a / b" with two decimals.
bench_ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "n/a"; else printf "%.2f", a / b }'; }

# Builds the named targets in the release build folder (configured when missing).
bench_build() {
    trevolan_build_in "$TREVOLAN_BUILD" "$TREVOLAN_QT" "$@"
}

cases=()
if [ "$#" -gt 0 ]; then
    cases=("$@")
else
    for script in "$TREVOLAN_ROOT"/bench/*.sh; do
        name="$(basename "$script" .sh)"
        [ "$name" = "run" ] || cases+=("$name")
    done
fi

mkdir -p "$TREVOLAN_BENCH_WORK"
status=0
for name in "${cases[@]}"; do
    # shellcheck source=/dev/null
    source "$TREVOLAN_ROOT/bench/$name.sh"
    echo "== $name"
    if ! "bench_case_$name"; then
        echo "!! $name failed"
        status=1
    fi
done
exit "$status"
