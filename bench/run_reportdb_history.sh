#!/usr/bin/env bash
# A report database that holds years of history: makes an SQLite report
# database of REPORTS stored disk space reports (each with its five tables,
# the rows generated in SQL by reportdb_history.awk, not by analyses), then
# times, best and median of ROUNDS:
#   open   - a program start reading the database schema (sqlite3 itself)
#   save   - `harbrook -analyze -dir docs -save_to_database` into it
# The same at 20 reports gives the small-database figure beside it.
# Uses the release tree of HBK_BUILD (default build/release); builds nothing.
#
#   bash bench/run_reportdb_history.sh [REPORTS] [ROUNDS]     (default 2000, 3)
set -euo pipefail
cd "$(dirname "$0")/.."
reports=${1:-2000}
rounds=${2:-3}
source bench/common.sh
harbrook=$(bench_program harbrook)
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed (apt-get install sqlite3)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_reportdb_history.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.config"

seconds() { local t0 t1; t0=$(date +%s.%N); "$@" >/dev/null 2>&1 || return 1; t1=$(date +%s.%N); echo "$t1 - $t0" | bc; }
stats() { sort -n | awk '{v[NR]=$1} END {printf "%.3f %.3f\n", v[1], v[int((NR+1)/2)]}'; }

printf '%-8s %-6s %10s %10s\n' reports what best_s median_s
for n in $(printf "%s\n" 20 "$reports" | sort -nu); do
    mkdir -p "$work/$n"
    db="$work/$n/harbrook_reports.db"
    t0=$(date +%s)
    awk -v n="$n" -v type=202 -v db=sqlite -f bench/reportdb_history.awk | sqlite3 "$db"
    echo "made $n reports in $(( $(date +%s) - t0 )) s" >&2
    for i in $(seq "$rounds"); do seconds sqlite3 "$db" "SELECT count(*) FROM reports"; done | stats |
        { read -r best median; printf '%-8s %-6s %10s %10s\n' "$n" open "$best" "$median"; }
    for i in $(seq "$rounds"); do
        seconds env HARBROOK_STATE_DIR="$work/$n" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
            "$harbrook" -analyze -dir docs -save_to_database -max_database_reports 1000000 -quiet
    done | stats | { read -r best median; printf '%-8s %-6s %10s %10s\n' "$n" save "$best" "$median"; }
done
