# Case download_throughput: a 512 MiB archive from the vendor simulator on loopback, fetched by
# DownloadManager (bench_download_throughput) and by curl from the same server in the same run, each
# POSTing with the same headers. Prints the time ratio (goal: at most 1.2) and the peak resident size
# of the download above the idle program (goal: under 16 MiB in every round, the worst reported beside
# the median). Sourced by bench/run.sh.

# shellcheck source=lib/download_vs_curl.sh
source "$TREVOLAN_ROOT/bench/lib/download_vs_curl.sh"

bench_case_download_throughput() {
    bench_download_vs_curl "$TREVOLAN_BENCH_WORK/download" bench_download_throughput "$BENCH_ARCHIVE_PATH" \
        "DownloadManager" "DownloadManager"
}
