# Case install_workers: 20,000 files / about 300 MB laid out like an X-Plane data set, moved by the
# install worker into an empty target (without and with backup), into a full target replacing every
# file with backup, then reset and backup removal of that install; each beside a baseline that renames
# the same files one by one into an empty tree, in the same run. Sourced by bench/run.sh.

bench_case_install_workers() {
    local rounds="${BENCH_INSTALL_ROUNDS:-3}"
    bench_build bench_install_workers || return 1
    local work="$TREVOLAN_BENCH_WORK/install_workers"
    mkdir -p "$work"
    "$TREVOLAN_BUILD/bench/bench_install_workers" "$work" "$rounds"
}
