# Case catalogue_bench: a generated catalogue of 1,000 X-Plane products (and 100 of other simulators)
# read by the data model, every folder resolved and the install groups built, beside one plain
# QXmlStreamReader pass over the same file in the same run. Prints the medians and ratios (goal: the
# whole well under a second). Sourced by bench/run.sh.

bench_case_catalogue_bench() {
    bench_build bench_catalogue_bench || return 1
    "$TREVOLAN_BUILD/bench/bench_catalogue_bench" "${BENCH_CATALOGUE_ROUNDS:-7}"
}
