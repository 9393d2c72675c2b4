#!/usr/bin/env bash
# The report database analyses over many stored disk space reports, in
# SQLite and in PostgreSQL: bench_reportdb stores REPORTS reports of FILES
# files each, then times the report list, a host analysis, a users
# analysis, the history charts and the top directories (best of three).
# Goal: each under 100 ms on SQLite at 1,000 reports of 1,000 files.
# Starts a throwaway PostgreSQL cluster (scripts/with-postgres.sh). Times
# bench_reportdb of the build tree (HBK_BUILD, by default build/release; nothing is built).
#
#   bash bench/run_reportdb.sh [REPORTS] [FILES]     (default 1000, 1000)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${HBK_TEST_PG_CONNECT:-}" ]; then
    exec bash scripts/with-postgres.sh bash "$0" "$@"
fi
reports=${1:-1000}
files=${2:-1000}

source bench/common.sh
bench=$(bench_program bench_reportdb)

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_reportdb_bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$bench" "Driver=SQLite3;Database=$work/reports.db" "$reports" "$files"
"$bench" "$HBK_TEST_PG_CONNECT" "$reports" "$files"
