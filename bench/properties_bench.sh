# Case properties_bench: a properties file of 100,000 product records (plus 1,000 the catalogue does
# not know) read by the data model onto a catalogue of the same 100,000 products, beside one plain
# QXmlStreamReader pass over the same file in the same run. Prints the medians and the ratio (goal:
# the read well under 2 s). Sourced by bench/run.sh.

bench_case_properties_bench() {
    bench_build bench_properties_bench || return 1
    "$TREVOLAN_BUILD/bench/bench_properties_bench" "${BENCH_PROPERTIES_ROUNDS:-5}" "${BENCH_PROPERTIES_PRODUCTS:-100000}"
}
