#!/usr/bin/env bash
# A report database that holds years of history. For each size of REPORTS
# (default 20, 2000 and 10000 stored disk space reports, five tables each,
# the rows made in SQL by reportdb_history.awk, not by analyses) and each
# layout it times, best and median of ROUNDS:
#   save    - `harbrook -analyze -dir docs -save_to_database` (SQLite), or
#             bench_reportdb_history's save of one small disk space report
#             (its connection included)
#   list    - what the client's report database window does: connect and
#             load every "reports" row (bench_reportdb_history list)
#   restore - a backup of min(REPORTS, HBK_RESTORE_MAX=2000) report files
#             restored into an empty database (once; reports a second)
# Layouts: sqlite (each report's tables in a file of its own beside the main
# file, as reports are stored now), sqlite-1file (a database of an older
# version: every table in the main file; reports saved into it now get
# their own files), pg (PostgreSQL, through scripts/with-postgres.sh).
# HBK_LAYOUTS picks some of them ("sqlite pg"); HBK_NO_PG=1 runs without
# PostgreSQL. Goals: save 0.2 s and list 1 s at 10,000 reports, restore 50
# reports/s.
# Uses the release tree of HBK_BUILD (default build/release, made with
# -DHBK_BUILD_BENCH=ON); builds nothing.
#
#   bash bench/run_reportdb_history.sh [ROUNDS] [REPORTS...]     (default 3, 20 2000 10000)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${HBK_TEST_PG_CONNECT:-}" ] && [ -z "${HBK_NO_PG:-}" ]; then
    exec bash scripts/with-postgres.sh bash "$0" "$@"
fi
rounds=${1:-3}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(20 2000 10000)
restore_max=${HBK_RESTORE_MAX:-2000}
source bench/common.sh
harbrook=$(bench_program harbrook)
history=$(bench_program bench_reportdb_history)
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed (apt-get install sqlite3)" >&2; exit 1; }
pg=${HBK_TEST_PG_CONNECT:-}
if [ -n "$pg" ]; then
    command -v psql >/dev/null || { echo "psql is needed (apt-get install postgresql-client)" >&2; exit 1; }
    pg_port=$(sed -n 's/.*Port=\([0-9]*\).*/\1/p' <<<"$pg")
    pg_user=$(sed -n 's/.*Uid=\([^;]*\).*/\1/p' <<<"$pg")
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_reportdb_history.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.config"

stats() { sort -n | awk '{v[NR]=$1} END {printf "%.3f %.3f\n", v[1], v[int((NR+1)/2)]}'; }
row() { printf '%-12s %-8s %-8s %10s %10s %s\n' "$@"; }
psql_run() { psql -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$pg_port" -U "$pg_user" "$@" >/dev/null 2>&1; }

# A database of N reports in the layout; its connection string on stdout.
make_database() {
    local layout=$1 n=$2 dir="$work/$1-$2"
    mkdir -p "$dir"
    case $layout in
    sqlite)
        mkdir -p "$dir/harbrook_reports.db-reports"
        awk -v n="$n" -v type=202 -v db=sqlite -v files="$dir/harbrook_reports.db-reports" \
            -f bench/reportdb_history.awk | sqlite3 "$dir/harbrook_reports.db"
        echo "Driver=SQLite3;Database=$dir/harbrook_reports.db" ;;
    sqlite-1file)
        awk -v n="$n" -v type=202 -v db=sqlite -f bench/reportdb_history.awk | sqlite3 "$dir/harbrook_reports.db"
        echo "Driver=SQLite3;Database=$dir/harbrook_reports.db" ;;
    pg)
        local name="hbk_history_$n"
        psql_run -d postgres -c "DROP DATABASE IF EXISTS $name" -c "CREATE DATABASE $name"
        awk -v n="$n" -v type=202 -v db=pg -f bench/reportdb_history.awk | psql_run -d "$name"
        sed "s/Database=[^;]*/Database=$name/" <<<"$pg" ;;
    esac
}

layouts=(sqlite sqlite-1file)
[ -n "$pg" ] && layouts+=(pg)
if [ -n "${HBK_LAYOUTS:-}" ]; then
    read -r -a wanted <<<"$HBK_LAYOUTS"
    chosen=()
    for layout in "${layouts[@]}"; do
        [[ " ${wanted[*]} " == *" $layout "* ]] && chosen+=("$layout")
    done
    layouts=("${chosen[@]}")
fi
echo "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
row layout reports what best_s median_s note
for n in "${sizes[@]}"; do
    for layout in "${layouts[@]}"; do
        t0=$(date +%s)
        connect=$(make_database "$layout" "$n")
        echo "made $n reports ($layout) in $(( $(date +%s) - t0 )) s" >&2
        for i in $(seq "$rounds"); do "$history" list "$connect" | cut -d' ' -f1; done | stats |
            { read -r best median; row "$layout" "$n" list "$best" "$median" ""; }
        for i in $(seq "$rounds"); do "$history" save "$connect"; done | stats |
            { read -r best median; row "$layout" "$n" save "$best" "$median" "(one report, connection included)"; }
        if [ "$layout" != pg ]; then
            state="${connect#*Database=}"
            for i in $(seq "$rounds"); do
                seconds env HARBROOK_STATE_DIR="$(dirname "$state")" HOME="$work/home" \
                    XDG_CONFIG_HOME="$work/home/.config" \
                    "$harbrook" -analyze -dir docs -save_to_database -max_database_reports 1000000 -quiet
            done | stats | { read -r best median; row "$layout" "$n" save "$best" "$median" "(harbrook -analyze ... -save_to_database)"; }
        fi
        rm -rf "$work/$layout-$n"
        if [ "$layout" = pg ]; then psql_run -d postgres -c "DROP DATABASE hbk_history_$n"; fi
    done
    # Restore of a backup into an empty database.
    count=$(( n < restore_max ? n : restore_max ))
    backup="$work/backup-$count"
    mkdir -p "$backup"
    "$history" backup "$backup" "$count"
    for layout in "${layouts[@]}"; do
        if [ "$layout" = sqlite-1file ]; then continue; fi
        connect=$(make_database "$layout" 0)
        "$history" restore "$connect" "$backup" |
            { read -r secs rate; row "$layout" "$n" restore "$secs" "" "($count reports, $rate reports/s)"; }
        rm -rf "$work/$layout-0"
        if [ "$layout" = pg ]; then psql_run -d postgres -c "DROP DATABASE hbk_history_0"; fi
    done
    rm -rf "$backup"
done
