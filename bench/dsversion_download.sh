# Case dsversion_download: the dataset engine's download run (search, then one 512 MiB data set archive
# into the local store) against the vendor simulator on loopback (bench_dsversion_download), beside curl
# fetching the same archive from the same server in the same run with the same headers. Prints the time
# ratio (goal: at most 1.2) and the peak resident size of the run above the idle program (goal: under
# 16 MiB in every round, the worst reported beside the median). Sourced by bench/run.sh.

# shellcheck source=lib/download_vs_curl.sh
source "$TREVOLAN_ROOT/bench/lib/download_vs_curl.sh"

bench_case_dsversion_download() {
    local work="$TREVOLAN_BENCH_WORK/dsversion-download"
    mkdir -p "$work/server/trevolan"
    printf 'Revision: 1\n1801\n' >"$work/server/trevolan/versionList.txt"
    bench_download_vs_curl "$work" bench_dsversion_download XP11_bench "engine" "engine run"
}
