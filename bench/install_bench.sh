# Case install_bench: the dataset engine's whole install flow (unpacking one password-protected archive
# of 20,000 files / about 300 MB, then the move into the product) beside a tool alone unpacking the same
# archive into an empty folder, in the same run: the traditional ZIP encryption against `unzip`, AES-256
# against `7zz x`, each with the full unpacking pool and with two threads; the peak resident growth of
# every install; also the install replacing every file with backup, its reset and its backup removal.
# The data set and its archives (zip -P, 7zz -mem=AES256) are generated once in the work folder.
# Sourced by bench/run.sh.

bench_case_install_bench() {
    local rounds="${BENCH_INSTALL_ROUNDS:-3}"
    bench_need zip
    bench_need unzip
    bench_need 7zz 7zip
    bench_build bench_install_bench || return 1
    local work="$TREVOLAN_BENCH_WORK/install_bench"
    mkdir -p "$work"
    "$TREVOLAN_BUILD/bench/bench_install_bench" "$work" "$rounds"
}
