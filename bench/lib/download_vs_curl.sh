# What the download cases share (sourced by their scripts): the vendor simulator on loopback with a
# credential made for the run, the random archive it serves, and the rounds that time a benchmark
# program beside curl fetching the same archive with the same POST, then the medians and the peak
# resident sizes. The inputs are reused across runs; `size_mib`/`rounds` come from
# BENCH_DOWNLOAD_MIB (512) and BENCH_DOWNLOAD_ROUNDS (3).

BENCH_ARCHIVE_PATH="/trevolan/1801/XP11_bench.zip"

# Makes `file` exactly `size_mib` MiB of random bytes, unless it already has that size.
bench_random_archive() {
    local file="$1" size_mib="$2"
    mkdir -p "$(dirname "$file")"
    if [ "$(stat -c %s "$file" 2>/dev/null || echo 0)" -ne $((size_mib * 1048576)) ]; then
        echo "making a $size_mib MiB archive"
        head -c "$((size_mib * 1048576))" /dev/urandom >"$file"
    fi
}

# Makes a credential for this run in `secrets` (a folder only we can read): "credential" for the
# simulator, "curl.conf" for curl. It never appears on a command line. Sets BENCH_CREDENTIAL.
bench_make_credential() {
    local secrets="$1"
    mkdir -p "$secrets" && chmod 700 "$secrets"
    BENCH_CREDENTIAL="benchuser:$(head -c 6 /dev/urandom | od -An -tx1 | tr -d ' \n')"
    (umask 077 && printf '%s\n' "$BENCH_CREDENTIAL" >"$secrets/credential" &&
        printf 'user = "%s"\n' "$BENCH_CREDENTIAL" >"$secrets/curl.conf")
}

# Starts the vendor simulator on `work`/server with the credential file in `secrets`; sets
# BENCH_SERVER_PID and BENCH_SERVER_BASE. Fails, showing the simulator's output, when it has not
# written its port within 10 s.
bench_start_vendorsim() {
    local work="$1" secrets="$2"
    rm -f "$work/port"
    "$TREVOLAN_BUILD/tools/vendorsim/trevolan_vendorsim" --root "$work/server" \
        --credentials-file "$secrets/credential" --port-file "$work/port" \
        --request-log "$work/requests.log" >"$work/vendorsim.out" 2>&1 &
    BENCH_SERVER_PID=$!
    local waited=0
    while [ ! -s "$work/port" ] && [ "$waited" -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
    if [ ! -s "$work/port" ]; then
        echo "the vendor simulator did not start"; cat "$work/vendorsim.out"
        kill "$BENCH_SERVER_PID" 2>/dev/null; return 1
    fi
    BENCH_SERVER_BASE="http://127.0.0.1:$(cat "$work/port")"
}

# `rounds` rounds of curl, then `program` (with the program folder and `argument`), each fetching the
# archive of `size_mib` MiB; fills BENCH_CURL_MS, BENCH_PROGRAM_MS, BENCH_RSS_IDLE and BENCH_RSS_PEAK.
bench_download_rounds() {
    local work="$1" secrets="$2" program="$3" argument="$4" label="$5" size_mib="$6" rounds="$7"
    BENCH_CURL_MS=() BENCH_PROGRAM_MS=() BENCH_RSS_IDLE=() BENCH_RSS_PEAK=()
    local i start line
    for ((i = 1; i <= rounds; i++)); do
        rm -f "$work/curl/out.zip"
        start=$(bench_now_ms)
        curl -sS --noproxy '*' -K "$secrets/curl.conf" -X POST --data-binary '' \
            -H 'Content-Type: application/x-www-form-urlencoded;charset=UTF-8' \
            -o "$work/curl/out.zip" "$BENCH_SERVER_BASE$BENCH_ARCHIVE_PATH" || return 1
        BENCH_CURL_MS+=($(($(bench_now_ms) - start)))
        rm -f "$work/curl/out.zip"

        rm -rf "$work/program/downloads" "$work/program/log"
        start=$(bench_now_ms)
        line="$("$TREVOLAN_BUILD/bench/$program" "$work/program" "$argument" 2>&1 >/dev/null)" ||
            { echo "$line"; return 1; }
        BENCH_PROGRAM_MS+=($(($(bench_now_ms) - start)))
        case "$line" in *"bytes=$((size_mib * 1048576)) "*) ;; *) echo "incomplete download: $line"; return 1 ;; esac
        BENCH_RSS_IDLE+=("$(sed -n 's/.*idle_rss_kib=\([0-9-]*\).*/\1/p' <<<"$line")")
        BENCH_RSS_PEAK+=("$(sed -n 's/.*peak_rss_kib=\([0-9-]*\).*/\1/p' <<<"$line")")
        rm -rf "$work/program/downloads"
        echo "round $i: curl ${BENCH_CURL_MS[-1]} ms, $label ${BENCH_PROGRAM_MS[-1]} ms ($line)"
    done
}

# Prints the medians of the rounds, their ratio and the peak resident sizes: the median growth and the
# worst round's, which is what the goal holds for.
bench_download_report() {
    local label="$1" size_mib="$2" rounds="$3"
    local curl_median program_median idle peak worst=0 i
    curl_median=$(bench_median "${BENCH_CURL_MS[@]}")
    program_median=$(bench_median "${BENCH_PROGRAM_MS[@]}")
    idle=$(bench_median "${BENCH_RSS_IDLE[@]}")
    peak=$(bench_median "${BENCH_RSS_PEAK[@]}")
    for ((i = 0; i < rounds; i++)); do
        [ $((BENCH_RSS_PEAK[i] - BENCH_RSS_IDLE[i])) -gt "$worst" ] &&
            worst=$((BENCH_RSS_PEAK[i] - BENCH_RSS_IDLE[i]))
    done
    echo "download ${size_mib} MiB: $label ${program_median} ms, curl ${curl_median} ms," \
        "ratio $(bench_ratio "$program_median" "$curl_median") (goal <= 1.20)"
    echo "peak RSS: idle $((idle / 1024)) MiB, during download $((peak / 1024)) MiB," \
        "growth $(((peak - idle) / 1024)) MiB, worst round $((worst / 1024)) MiB (goal < 16 MiB in every round)"
}

# The whole case: builds the simulator and `program`, lays the archive and the program folder with
# its deployment values in `work`, runs the rounds and reports. `program` is called as
# `program <program folder> <argument>` and prints its "bytes=... ms=... idle_rss_kib=...
# peak_rss_kib=..." line on standard error; `round_label` and `summary_label` name it in the output.
bench_download_vs_curl() {
    local work="$1" program="$2" argument="$3" round_label="$4" summary_label="$5"
    local size_mib="${BENCH_DOWNLOAD_MIB:-512}" rounds="${BENCH_DOWNLOAD_ROUNDS:-3}"
    bench_need curl
    bench_build trevolan_vendorsim "$program" || return 1

    mkdir -p "$work/program/bin" "$work/curl"
    bench_random_archive "$work/server$BENCH_ARCHIVE_PATH" "$size_mib"
    local secrets="$work/secrets"
    bench_make_credential "$secrets"
    bench_start_vendorsim "$work" "$secrets" || return 1
    (umask 077 && printf 'DataServerBaseUrl=%s\nServerCredentials=%s\n' "$BENCH_SERVER_BASE" \
        "$BENCH_CREDENTIAL" >"$work/program/bin/deploy.ini")

    local status=0
    bench_download_rounds "$work" "$secrets" "$program" "$argument" "$round_label" "$size_mib" "$rounds" ||
        status=1
    kill "$BENCH_SERVER_PID" 2>/dev/null
    wait "$BENCH_SERVER_PID" 2>/dev/null || true
    [ "$status" -eq 0 ] || return 1
    bench_download_report "$summary_label" "$size_mib" "$rounds"
}
