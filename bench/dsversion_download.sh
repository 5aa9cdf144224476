# Case dsversion_download: the dataset engine's download run (search, then one 512 MiB data set archive
# into the local store) against the vendor simulator on loopback (bench_dsversion_download), beside curl
# fetching the same archive from the same server in the same run with the same headers. Prints the time
# ratio (goal: at most 1.2) and the peak resident size of the run above the idle program (goal: under
# 64 MiB). Sourced by bench/run.sh.

bench_case_dsversion_download() {
    local size_mib="${BENCH_DOWNLOAD_MIB:-512}" rounds="${BENCH_DOWNLOAD_ROUNDS:-3}"
    bench_need curl
    bench_build trevolan_vendorsim bench_dsversion_download || return 1

    local work="$TREVOLAN_BENCH_WORK/dsversion-download"
    local archive="$work/server/trevolan/1801/XP11_bench.zip"
    mkdir -p "$work/server/trevolan/1801" "$work/program/bin" "$work/curl"
    printf 'Revision: 1\n1801\n' >"$work/server/trevolan/versionList.txt"
    if [ "$(stat -c %s "$archive" 2>/dev/null || echo 0)" -ne $((size_mib * 1048576)) ]; then
        echo "making a $size_mib MiB archive"
        head -c "$((size_mib * 1048576))" /dev/urandom >"$archive"
    fi

    # A credential made for this run; it lives in files only readable by us, never on a command line.
    local credential secrets="$work/secrets"
    mkdir -p "$secrets" && chmod 700 "$secrets"
    credential="benchuser:$(head -c 6 /dev/urandom | od -An -tx1 | tr -d ' \n')"
    (umask 077 && printf '%s\n' "$credential" >"$secrets/credential" &&
        printf 'user = "%s"\n' "$credential" >"$secrets/curl.conf")

    rm -f "$work/port"
    "$TREVOLAN_BUILD/tools/vendorsim/trevolan_vendorsim" --root "$work/server" \
        --credentials-file "$secrets/credential" --port-file "$work/port" \
        --request-log "$work/requests.log" >"$work/vendorsim.out" 2>&1 &
    local server_pid=$!
    local waited=0
    while [ ! -s "$work/port" ] && [ "$waited" -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
    if [ ! -s "$work/port" ]; then
        echo "the vendor simulator did not start"; cat "$work/vendorsim.out"
        kill "$server_pid" 2>/dev/null; return 1
    fi
    local base="http://127.0.0.1:$(cat "$work/port")"
    (umask 077 && printf 'DataServerBaseUrl=%s\nServerCredentials=%s\n' "$base" "$credential" \
        >"$work/program/bin/deploy.ini")

    local path="/trevolan/1801/XP11_bench.zip" curl_ms=() dm_ms=() rss_idle=() rss_peak=()
    local i start line
    for ((i = 1; i <= rounds; i++)); do
        rm -f "$work/curl/out.zip"
        start=$(bench_now_ms)
        curl -sS --noproxy '*' -K "$secrets/curl.conf" -X POST --data-binary '' \
            -H 'Content-Type: application/x-www-form-urlencoded;charset=UTF-8' \
            -o "$work/curl/out.zip" "$base$path" || { kill "$server_pid"; return 1; }
        curl_ms+=($(($(bench_now_ms) - start)))
        rm -f "$work/curl/out.zip"

        rm -rf "$work/program/downloads" "$work/program/log"
        start=$(bench_now_ms)
        line="$("$TREVOLAN_BUILD/bench/bench_dsversion_download" "$work/program" XP11_bench 2>&1 >/dev/null)" ||
            { echo "$line"; kill "$server_pid"; return 1; }
        dm_ms+=($(($(bench_now_ms) - start)))
        case "$line" in *"bytes=$((size_mib * 1048576)) "*) ;; *) echo "incomplete download: $line"; kill "$server_pid"; return 1 ;; esac
        rss_idle+=("$(sed -n 's/.*idle_rss_kib=\([0-9-]*\).*/\1/p' <<<"$line")")
        rss_peak+=("$(sed -n 's/.*peak_rss_kib=\([0-9-]*\).*/\1/p' <<<"$line")")
        rm -rf "$work/program/downloads"
        echo "round $i: curl ${curl_ms[-1]} ms, engine ${dm_ms[-1]} ms ($line)"
    done
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null || true

    local curl_median dm_median idle peak worst=0
    curl_median=$(bench_median "${curl_ms[@]}")
    dm_median=$(bench_median "${dm_ms[@]}")
    idle=$(bench_median "${rss_idle[@]}")
    peak=$(bench_median "${rss_peak[@]}")
    for ((i = 0; i < rounds; i++)); do
        [ $((rss_peak[i] - rss_idle[i])) -gt "$worst" ] && worst=$((rss_peak[i] - rss_idle[i]))
    done
    echo "download ${size_mib} MiB: engine run ${dm_median} ms, curl ${curl_median} ms," \
        "ratio $(bench_ratio "$dm_median" "$curl_median") (goal <= 1.20)"
    echo "peak RSS: idle $((idle / 1024)) MiB, during download $((peak / 1024)) MiB," \
        "growth $(((peak - idle) / 1024)) MiB, worst round $((worst / 1024)) MiB (goal < 64 MiB)"
}
