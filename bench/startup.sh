# Case startup: the time from process start to the main window shown, with the shipped catalogue and
# with a generated catalogue of 1,000 products, beside an empty catalogue in the same run. Prints the
# medians and the ratios (goal: shipped under 0.5 s, 1,000 products under 2 s). Sourced by bench/run.sh.

bench_case_startup() {
    bench_build bench_startup || return 1
    "$TREVOLAN_BUILD/bench/bench_startup" "${BENCH_STARTUP_ROUNDS:-7}"
}
