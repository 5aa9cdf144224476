#!/usr/bin/env bash
# Sourced by ./run: lays a demo program folder under $TREVOLAN_ROOT/demo/ (or $TREVOLAN_DEMO_DIR) and starts the program in it
# against the vendor simulator (tools/vendorsim) on 127.0.0.1, so that the whole update flow works with
# nothing to configure. Everything it writes stays inside demo/; running it again refreshes the program
# copy and the offered content and keeps the demo user's settings, installed data and backups
# ("./run --reset-demo" starts over from a new demo folder).
#
# demo/
#   program/                  copy of the built program folder; bin/deploy.ini and bin/prop_ini.xml
#   simulators/X-Plane 11/    "X-Plane.app" and the add-on folders of the catalogue's X-Plane 11 products
#   simulators/X-Plane 12/    the simulator's program ("X-Plane-x86_64" on Linux, "X-Plane.app" on macOS)
#                             and the add-on folders of the X-Plane 12 products; no setting names it
#   home/                     the demo user's home for the program: X-Plane's installer list
#                             (.x-plane/x-plane_install_12.txt, on macOS Library/Preferences/) names the
#                             X-Plane 12 folder, so the program finds it at its first start
#   Routvane/                 the route planner's data folder (lives outside the simulator)
#   vendor/data/              what the data server serves: versionList.txt and one archive per data set
#   vendor/update/            what the program download server serves: mac_version.txt offering a newer
#                             program and its archive with a demo updater (tools/demo_selfupdate)
#   vendor/signing/           the demo signature verifier named in deploy.ini (never served)
#   tools/xdg-open            the demo's opener, first on the program's search path: it starts the
#                             demo updater bundle as macOS's "open" would (tools/demo_selfupdate/demo_open.sh)
#   vendorsim-requests.log    every request the data server answered (update-requests.log: the other)
#   secrets/                  the demo's credential and token files for the simulator (mode 600)

TREVOLAN_DEMO_INSTALLED_CYCLE=2402
TREVOLAN_DEMO_INSTALLED_VALID="22/FEB/2024 - 21/MAR/2024"
TREVOLAN_DEMO_OFFERED_CYCLE=2403
TREVOLAN_DEMO_OFFERED_VALID="21/MAR/2024 - 18/APR/2024"
# The program version the program download server offers (shown as 1.5.0.0; the program is 1.4.0.2).
TREVOLAN_DEMO_OFFERED_PROGRAM=1500
# Filled in by trevolan_demo_vendor_content: the deploy.ini values of the demo signature check.
TREVOLAN_DEMO_VERIFIER=""
TREVOLAN_DEMO_IDENTITY=""

trevolan_demo_die() {
    echo "demo: $*" >&2
    exit 1
}

# A random text of $2 characters from the set $1.
trevolan_demo_random() {
    local set="$1" length="$2" text=""
    while [ "${#text}" -lt "$length" ]; do
        text+="$(LC_ALL=C tr -dc "$set" </dev/urandom | head -c "$length" || true)"
    done
    printf '%s' "${text:0:$length}"
}

# The value of key $2 in the INI file $1 (empty when absent).
trevolan_demo_ini_value() {
    [ -f "$1" ] || return 0
    sed -n "s/^$2=//p" "$1" | head -n 1
}

trevolan_demo_cycle_info() {
    # $1 folder, $2 cycle, $3 validity
    mkdir -p "$1"
    printf 'AIRAC cycle    : %s\nRevision       : 1\nValid (from/to): %s\n' "$2" "$3" >"$1/cycle_info.txt"
}

# Navigation data files as X-Plane lays them out in Custom Data (earth_*.dat, CIFP/<ICAO>.dat).
trevolan_demo_xplane_data() {
    # $1 folder, $2 cycle, $3 format version ("1100" or "1000")
    local dir="$1" cycle="$2" format="$3" name
    mkdir -p "$dir/CIFP"
    for name in fix nav awy hold msa mora; do
        {
            echo "I"
            echo "$format Version - data cycle $cycle, demo data laid by the Trevolan demo."
            echo
            case "$name" in
            fix) printf ' 50.026389    8.543333 DF611 EDDF ED 2115159\n 40.633333  -73.771389 ZALPO KJFK K6 2115159\n' ;;
            nav) printf '3  50.053611    8.637222    328 11520 130    1.0 FFM  ED ENRT FRANKFURT VOR/DME\n' ;;
            awy) printf 'DF611 ED 11 RID ED 11 N 1 050 460 Y10\n' ;;
            *) printf 'demo %s record for cycle %s\n' "$name" "$cycle" ;;
            esac
            echo "99"
        } >"$dir/earth_$name.dat"
    done
    for name in EDDF KJFK EGLL LFPG; do
        printf 'SID:010,5,DEMO1A,RW25C,DF611,ED,P,C,E   , ,   ,IF, , , , , ,      ,    ,    ,    ,    , ,     ,     ,18000, ,   ,    ,   , , , , , , , , ;\nRWY:RW25C,     ,      ,00364,       ,IFFM ,1,   ;N50022125,E008350543,0000;\n' \
            >"$dir/CIFP/$name.dat"
    done
}

# The unpacked content of one data set archive, laid out as its product expects it.
trevolan_demo_dataset_content() {
    # $1 data set, $2 folder, $3 cycle, $4 validity
    local dataset="$1" dir="$2" cycle="$3" valid="$4"
    mkdir -p "$dir"
    case "$dataset" in
    XP12_Native)
        trevolan_demo_cycle_info "$dir" "$cycle" "$valid"
        trevolan_demo_xplane_data "$dir" "$cycle" 1200
        ;;
    XP11_Native)
        trevolan_demo_cycle_info "$dir" "$cycle" "$valid"
        trevolan_demo_xplane_data "$dir" "$cycle" 1100
        ;;
    XP10_Native)
        trevolan_demo_cycle_info "$dir" "$cycle" "$valid"
        trevolan_demo_xplane_data "$dir" "$cycle" 1000
        ;;
    XP10_GNS430)
        trevolan_demo_cycle_info "$dir" "$cycle" "$valid"
        mkdir -p "$dir/navdata"
        printf 'EDDF,FRANKFURT MAIN,50.033333,8.570556,364\n' >"$dir/navdata/Airports.txt"
        printf 'DF611,50.026389,8.543333,ED\n' >"$dir/navdata/Waypoints.txt"
        printf 'FFM,FRANKFURT,114.200,1,1,195,50.053611,8.637222,328,ED,0\n' >"$dir/navdata/Navaids.txt"
        ;;
    FF_A320)
        trevolan_demo_cycle_info "$dir" "$cycle" "$valid"
        printf 'FF A320 demo navigation database, cycle %s\n' "$cycle" >"$dir/nav1.db"
        printf 'FF A320 demo procedures database, cycle %s\n' "$cycle" >"$dir/nav2.db"
        ;;
    NRV_CRJ700)
        # Two parts: the FMS database and the terminal procedures, each for its own install target.
        trevolan_demo_cycle_info "$dir/navdata" "$cycle" "$valid"
        printf 'EDDF 50.033333 8.570556 364\n' >"$dir/navdata/airports.dat"
        printf 'DF611 50.026389 8.543333\n' >"$dir/navdata/waypoints.dat"
        mkdir -p "$dir/procedures"
        printf '<procedures airport="EDDF" cycle="%s"/>\n' "$cycle" >"$dir/procedures/EDDF.xml"
        printf '<procedures airport="KJFK" cycle="%s"/>\n' "$cycle" >"$dir/procedures/KJFK.xml"
        ;;
    RTVX_Planner)
        trevolan_demo_cycle_info "$dir" "$cycle" "$valid"
        printf 'EDDF;FRANKFURT MAIN;50.033333;8.570556\n' >"$dir/airports.dat"
        printf 'FFM;VOR/DME;114.20;50.053611;8.637222\n' >"$dir/navaids.dat"
        ;;
    *)
        # The Windows simulators' data sets: offered by the server, not installed on this platform.
        trevolan_demo_cycle_info "$dir" "$cycle" "$valid"
        printf 'demo scenery data %s for cycle %s\n' "$dataset" "$cycle" >"$dir/${dataset}_navdata.bgl"
        ;;
    esac
}

# The program update the program download server offers: mac_version.txt and the program archive with
# a demo program bundle and a demo updater, both signed for the demo verifier in vendor/signing/.
trevolan_demo_program_update() {
    # $1 vendor folder
    local output
    output="$(TREVOLAN_DEMO_VERSION="$TREVOLAN_DEMO_OFFERED_PROGRAM" \
        sh "$TREVOLAN_ROOT/tools/demo_selfupdate/make_demo_update.sh" "$1/update" "$1/signing")" ||
        trevolan_demo_die "could not make the demo program update"
    TREVOLAN_DEMO_VERIFIER="$(printf '%s\n' "$output" | sed -n 's/^SignatureVerifier=//p' | head -n 1)"
    TREVOLAN_DEMO_IDENTITY="$(printf '%s\n' "$output" | sed -n 's/^SigningIdentity=//p' | head -n 1)"
    [ -n "$TREVOLAN_DEMO_VERIFIER" ] && [ -n "$TREVOLAN_DEMO_IDENTITY" ] ||
        trevolan_demo_die "the demo program update named no verifier or identity"
}

# An INI value in double quotes, so that no character of a path ("," ";" "\") changes what is read.
trevolan_demo_ini_quoted() {
    local text="${1//\\/\\\\}"
    printf '"%s"' "${text//\"/\\\"}"
}

# The vendor side: versionList.txt, one password-protected archive per data set of the catalogue and a
# newer program version with its archive.
trevolan_demo_vendor_content() {
    # $1 demo folder, $2 archive password, $3 catalogue
    local demo="$1" password="$2" catalogue="$3" vendor="$1/vendor" stage dataset
    local offered="$vendor/data/trevolan/$TREVOLAN_DEMO_OFFERED_CYCLE"
    rm -rf "$vendor" && mkdir -p "$offered"
    printf 'Revision: 1\n%s\n' "$TREVOLAN_DEMO_OFFERED_CYCLE" >"$vendor/data/trevolan/versionList.txt"
    trevolan_demo_program_update "$vendor"

    stage="$(mktemp -d "$demo/.stage.XXXXXX")"
    # The data set names of the catalogue's <datasets> section.
    for dataset in $(sed -n '/<datasets>/,/<\/datasets>/s/.*<name>\([^<]*\)<\/name>.*/\1/p' "$catalogue"); do
        trevolan_demo_dataset_content "$dataset" "$stage/$dataset" "$TREVOLAN_DEMO_OFFERED_CYCLE" \
            "$TREVOLAN_DEMO_OFFERED_VALID"
        (cd "$stage/$dataset" && zip -q -r -X -P "$password" "$offered/$dataset.zip" .) ||
            trevolan_demo_die "could not pack $dataset"
    done
    rm -rf "$stage"
}

# A simulator folder with the add-on folders of the catalogue's X-Plane 11 products, each holding the
# older cycle; made once, so that what the demo user installed stays.
trevolan_demo_simulator() {
    # $1 demo folder
    local sim="$1/simulators/X-Plane 11" cycle="$TREVOLAN_DEMO_INSTALLED_CYCLE" valid="$TREVOLAN_DEMO_INSTALLED_VALID"
    [ -d "$sim/X-Plane.app" ] && return 0
    mkdir -p "$sim/X-Plane.app/Contents/MacOS" "$sim/Resources/default data" "$sim/Aircraft/Laminar Research"
    trevolan_demo_xplane_data "$sim/Custom Data" "$cycle" 1100
    trevolan_demo_cycle_info "$sim/Custom Data" "$cycle" "$valid"
    local a320="$sim/Aircraft/FlightFactor A320 ultimate/data/nav"
    trevolan_demo_dataset_content FF_A320 "$a320" "$cycle" "$valid"
    printf 'cache\n' >"$a320/nav.cache"
    local fms="$sim/Aircraft/Norrvik CRJ-700/plugins/fms"
    trevolan_demo_dataset_content NRV_CRJ700 "$fms" "$cycle" "$valid"
    printf 'index\n' >"$fms/navdata/index.bin"
    trevolan_demo_dataset_content RTVX_Planner "$1/Routvane/RTVX Data/NavData" "$cycle" "$valid"
}

# An X-Plane 12 folder with the add-on folders of the catalogue's X-Plane 12 products, each holding the
# older cycle, and the simulator's program as this system's X-Plane has it; made once.
trevolan_demo_xplane12() {
    # $1 demo folder
    local sim="$1/simulators/X-Plane 12" cycle="$TREVOLAN_DEMO_INSTALLED_CYCLE" valid="$TREVOLAN_DEMO_INSTALLED_VALID"
    [ -d "$sim/Custom Data" ] && return 0
    mkdir -p "$sim/Resources/default data" "$sim/Aircraft/Laminar Research"
    if [ "$(uname -s)" = Darwin ]; then
        mkdir -p "$sim/X-Plane.app/Contents/MacOS"
    else
        printf '#!/bin/sh\necho "demo X-Plane 12"\n' >"$sim/X-Plane-x86_64"
        chmod 755 "$sim/X-Plane-x86_64"
    fi
    trevolan_demo_dataset_content XP12_Native "$sim/Custom Data" "$cycle" "$valid"
    trevolan_demo_dataset_content XP10_GNS430 "$sim/Custom Data/GNS430" "$cycle" "$valid"
    local a320="$sim/Aircraft/FlightFactor A320 ultimate/data/nav"
    trevolan_demo_dataset_content FF_A320 "$a320" "$cycle" "$valid"
    printf 'cache\n' >"$a320/nav.cache"
    local fms="$sim/Aircraft/Norrvik CRJ-700/plugins/fms"
    trevolan_demo_dataset_content NRV_CRJ700 "$fms" "$cycle" "$valid"
    printf 'index\n' >"$fms/navdata/index.bin"
}

# The demo user's home (the program looks for X-Plane's installer lists there): the X-Plane 12 list
# names the demo's X-Plane 12 folder as the installer writes it, with "/" and CR LF. Written every time,
# so that it follows the demo folder.
trevolan_demo_home() {
    # $1 demo folder
    local lists="$1/home/.x-plane"
    [ "$(uname -s)" = Darwin ] && lists="$1/home/Library/Preferences"
    mkdir -p "$lists"
    printf '%s/\r\n' "$1/simulators/X-Plane 12" >"$lists/x-plane_install_12.txt"
}

# The demo user's properties: the X-Plane 11 folder is the demo simulator, the route planner's folder the
# demo one, and every X-Plane 11 and X-Plane 12 product is ticked; the X-Plane 12 folder is left to be
# found. Written only when missing, so settings survive.
trevolan_demo_properties() {
    # $1 demo folder
    local prop="$1/program/bin/prop_ini.xml"
    [ -f "$prop" ] && return 0
    cat >"$prop" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<data>
    <App>
        <DSAutoUpdate>1</DSAutoUpdate>
        <TrevolanAutoUpdate>1</TrevolanAutoUpdate>
    </App>
    <products>
        <name>X-Plane 11 Default Data</name>
        <update>true</update>
        <name>X-Plane 11 Default Aircraft</name>
        <update>true</update>
        <name>FlightFactor A320</name>
        <update>true</update>
        <name>Norrvik CRJ-700</name>
        <update>true</update>
        <name>Routvane Route Planner</name>
        <product_path>$1/Routvane</product_path>
        <update>true</update>
        <name>X-Plane 12 Default Data</name>
        <update>true</update>
        <name>X-Plane 12 Default Aircraft</name>
        <update>true</update>
        <name>X-Plane 12 GNS430</name>
        <update>true</update>
        <name>FlightFactor A320 XP12</name>
        <update>true</update>
        <name>Norrvik CRJ-700 XP12</name>
        <update>true</update>
    </products>
    <categories>
        <name>X-Plane 11</name>
        <path>$1/simulators/X-Plane 11</path>
    </categories>
    <kvnav_account>
        <Email>demo.pilot+navdata@example.com</Email>
    </kvnav_account>
</data>
EOF
}

# The deployment values pointing at the simulator; the secrets are made once per demo folder.
trevolan_demo_deploy_ini() {
    # $1 demo folder, $2 data server port, $3 program download server port
    local ini="$1/program/bin/deploy.ini" secrets="$1/secrets"
    mkdir -p "$secrets" && chmod 700 "$secrets"
    [ -s "$secrets/credentials" ] ||
        (umask 077 && printf 'demopilot:%s\n' "$(trevolan_demo_random 'A-Za-z0-9' 8)" >"$secrets/credentials")
    [ -s "$secrets/notify-token" ] ||
        (umask 077 && printf '%s\n' "$(trevolan_demo_random '0-9' 4)" >"$secrets/notify-token")
    [ -s "$secrets/archive-password" ] ||
        (umask 077 && printf '%s\n' "$(trevolan_demo_random 'a-z' 7)" >"$secrets/archive-password")
    local base="http://127.0.0.1:$2" update="http://127.0.0.1:$3"
    (
        umask 077
        cat >"$ini" <<EOF
; Demo deployment values: the vendor simulator on this machine.
DataServerBaseUrl=$base
ServerCredentials=$(head -n 1 "$secrets/credentials")
UpdateServerBaseUrl=$update
DatasetArchivePassword=$(head -n 1 "$secrets/archive-password")
NotifyRequestToken=$(head -n 1 "$secrets/notify-token")
SignatureVerifier=$(trevolan_demo_ini_quoted "$TREVOLAN_DEMO_VERIFIER")
SigningIdentity=$(trevolan_demo_ini_quoted "$TREVOLAN_DEMO_IDENTITY")
EOF
    )
}

trevolan_demo_program_copy() {
    # $1 demo folder
    local built="$TREVOLAN_BUILD/program" copy="$1/program"
    [ -x "$built/trevolan" ] || trevolan_demo_die "no built program in $built"
    mkdir -p "$copy/bin"
    # The program and its shipped files are refreshed; the demo's own bin/ files, logs and downloads stay
    # (and whatever a run of the built program left in its own folder is not taken over).
    local entry name
    for entry in "$built"/* "$built"/bin/*; do
        name="${entry#"$built"/}"
        case "$name" in
        bin | log | downloads | bin/prop_ini.xml | bin/deploy.ini) continue ;;
        esac
        [ -d "$entry" ] && rm -rf "${copy:?}/$name"
        cp -a "$entry" "$copy/$name"
    done
}

# The demo's opener, first on the program's search path (see tools/demo_selfupdate/demo_open.sh).
trevolan_demo_opener() {
    # $1 demo folder
    mkdir -p "$1/tools"
    cp "$TREVOLAN_ROOT/tools/demo_selfupdate/demo_open.sh" "$1/tools/xdg-open.part"
    chmod 755 "$1/tools/xdg-open.part"
    mv -f "$1/tools/xdg-open.part" "$1/tools/xdg-open"
}

# Starts over: removes what the demo laid and what its user changed (settings, installed cycles,
# backups, downloads). Only the demo's own entries are removed, whatever folder TREVOLAN_DEMO_DIR names.
trevolan_demo_reset() {
    # $1 demo folder
    local demo="$1" entry
    case "$demo" in
    "" | / | "$HOME" | "$TREVOLAN_ROOT") trevolan_demo_die "refusing to reset $demo" ;;
    esac
    echo "demo: resetting $demo"
    for entry in program simulators Routvane vendor tools secrets home; do
        rm -rf "${demo:?}/$entry"
    done
    rm -f "$demo"/*.log "$demo"/*.out "$demo"/*.port
}

# Starts one vendor simulator in the background of this shell (so that it can be stopped and waited
# for) and records it in TREVOLAN_DEMO_PIDS; its port is left in TREVOLAN_DEMO_PORT.
trevolan_demo_start_vendorsim() {
    # $1 demo folder, $2 served folder, $3 name of this server's files, then extra options
    local demo="$1" root="$2" name="$3" sim="$TREVOLAN_BUILD/tools/vendorsim/trevolan_vendorsim"
    shift 3
    local portfile="$demo/$name.port"
    [ -x "$sim" ] || trevolan_demo_die "no vendor simulator in $sim"
    rm -f "$portfile"
    # It ends on its own when this shell ends without having stopped it (killed, terminal closed).
    "$sim" --root "$root" --port 0 --port-file "$portfile" --request-log "$demo/$name-requests.log" \
        --exit-with-pid "$$" "$@" >"$demo/$name.out" 2>&1 &
    local pid=$! tries=0
    TREVOLAN_DEMO_PIDS+=("$pid")
    while [ ! -s "$portfile" ]; do
        kill -0 "$pid" 2>/dev/null || trevolan_demo_die "the vendor simulator did not start: $(cat "$demo/$name.out")"
        tries=$((tries + 1))
        [ "$tries" -gt 100 ] && trevolan_demo_die "the vendor simulator did not report its port"
        sleep 0.1
    done
    TREVOLAN_DEMO_PORT="$(head -n 1 "$portfile")"
}

TREVOLAN_DEMO_PIDS=()
TREVOLAN_DEMO_PORT=""

trevolan_demo_stop_vendorsims() {
    local pid
    for pid in "${TREVOLAN_DEMO_PIDS[@]}"; do
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    TREVOLAN_DEMO_PIDS=()
}

# Tells on the terminal when the program ended by handing over to the demo updater.
trevolan_demo_report_handover() {
    # $1 demo folder
    local log="$1/program/log/log_tvlupdate.txt"
    [ -f "$log" ] && grep -q "xdg-open .*/tvl_au\.app" "$log" || return 0
    echo "demo: the program handed over to the demo updater $1/program/downloads/tvl_au.app and quit;" \
        "the demo updater changes nothing (./run starts the demo again)."
}

trevolan_run_demo() {
    local demo="${TREVOLAN_DEMO_DIR:-$TREVOLAN_ROOT/demo}"
    mkdir -p "$demo"
    demo="$(cd "$demo" && pwd)"
    if [ "${1:-}" = "--reset-demo" ]; then
        shift
        trevolan_demo_reset "$demo"
    fi
    trevolan_demo_program_copy "$demo"
    trevolan_demo_opener "$demo"
    # The secrets exist before the content is packed (the port is filled in once the simulator runs).
    trevolan_demo_deploy_ini "$demo" 0 0
    trevolan_demo_vendor_content "$demo" "$(head -n 1 "$demo/secrets/archive-password")" \
        "$demo/program/bin/base_ini.xml"
    trevolan_demo_simulator "$demo"
    trevolan_demo_xplane12 "$demo"
    trevolan_demo_home "$demo"
    trevolan_demo_properties "$demo"

    trap trevolan_demo_stop_vendorsims EXIT
    trap 'trevolan_demo_stop_vendorsims; exit 130' INT
    trap 'trevolan_demo_stop_vendorsims; exit 143' TERM
    trap 'trevolan_demo_stop_vendorsims; exit 129' HUP
    local data update
    # The data server checks the credential; the program download server, another host, takes none.
    trevolan_demo_start_vendorsim "$demo" "$demo/vendor/data" vendorsim \
        --credentials-file "$demo/secrets/credentials" --notify-token-file "$demo/secrets/notify-token"
    data="$TREVOLAN_DEMO_PORT"
    trevolan_demo_start_vendorsim "$demo" "$demo/vendor/update" update
    update="$TREVOLAN_DEMO_PORT"
    trevolan_demo_deploy_ini "$demo" "$data" "$update"

    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
        echo "demo: no display found; the program runs on Qt's offscreen platform (Ctrl-C ends it)."
        export QT_QPA_PLATFORM=offscreen
    fi
    echo "demo: vendor data server on http://127.0.0.1:$data (requests: $demo/vendorsim-requests.log)," \
        "program download server on http://127.0.0.1:$update"
    echo "demo: program folder $demo/program (logs: $demo/program/log), simulators $demo/simulators" \
        "(X-Plane 12 is found through $demo/home)"
    local status=0
    PATH="$demo/tools:$PATH" TREVOLAN_XPLANE_HOME="$demo/home" "$demo/program/trevolan" "$@" || status=$?
    trevolan_demo_stop_vendorsims
    trevolan_demo_report_handover "$demo"
    return "$status"
}
