#!/usr/bin/env bash
# Report storage through ODBC beside the databases' own bulk loaders: the
# 220,000 rows of a 200,000-file disk space report's file table, stored by
# bench_sqlstore through the ODBC layer (batched inserts, every value
# bound, one transaction) into SQLite and PostgreSQL, and the same rows
# loaded from CSV by `sqlite3 .import` and `psql \copy` (each in one
# transaction, the table created in the same run), interleaved over several
# rounds. Prints min and median seconds and the ratios ODBC / loader.
# Starts a throwaway PostgreSQL cluster (scripts/with-postgres.sh). Times
# bench_sqlstore of the build tree (HBK_BUILD, by default build/release; nothing is built).
#
#   bash bench/run_sqlstore.sh [ROUNDS] [ROWS]     (default 5, 220000)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${HBK_TEST_PG_CONNECT:-}" ]; then
    exec bash scripts/with-postgres.sh bash "$0" "$@"
fi
rounds=${1:-5}
rows=${2:-220000}
command -v sqlite3 >/dev/null || { apt-get update -qq; DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sqlite3; }
command -v psql >/dev/null || { apt-get update -qq; DEBIAN_FRONTEND=noninteractive apt-get install -y -qq postgresql-client; }

source bench/common.sh
bench=$(bench_program bench_sqlstore)

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_sqlstore_bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
"$bench" --csv "$work/rows.csv" "$rows"
chmod 644 "$work/rows.csv"
port=$(sed -n 's/.*Port=\([0-9]*\).*/\1/p' <<<"$HBK_TEST_PG_CONNECT")
columns="id INT NOT NULL, parent INT, size BIGINT, attr INT, uid INT, cdt TIMESTAMP, mdt TIMESTAMP, adt TIMESTAMP"

# The SQLite ODBC driver sets "PRAGMA synchronous = NORMAL" unless told
# otherwise; sqlite3 keeps SQLite's FULL. Both run at FULL here, so that the
# ODBC side syncs no less than the loader beside it.
odbc_sqlite() { rm -f "$work/odbc.db"; "$bench" --store "Driver=SQLite3;Database=$work/odbc.db;SyncPragma=FULL" rp_1_files "$rows"; }
sqlite_import() {
    rm -f "$work/import.db"
    sqlite3 "$work/import.db" "BEGIN" "CREATE TABLE rp_1_files ( ${columns//TIMESTAMP/DATETIME} )" \
        ".import --csv $work/rows.csv rp_1_files" "COMMIT"
}
odbc_pg() { "$bench" --store "$HBK_TEST_PG_CONNECT" rp_1_files "$rows"; }
psql_copy() {
    PGOPTIONS="-c client_min_messages=warning" psql -q -X -h 127.0.0.1 -p "$port" -U hbk_test -d postgres -1 -v ON_ERROR_STOP=1 \
        -c "DROP TABLE IF EXISTS rp_2_files" -c "CREATE TABLE rp_2_files ( $columns )" \
        -c "\\copy rp_2_files FROM '$work/rows.csv' CSV"
}

declare -A times
for ((r = 0; r < rounds; r++)); do
    times[odbc_sqlite]+="$(seconds odbc_sqlite) "
    times[sqlite_import]+="$(seconds sqlite_import) "
    times[odbc_pg]+="$(seconds odbc_pg) "
    times[psql_copy]+="$(seconds psql_copy) "
done
python3 - "$rows" "${times[odbc_sqlite]}" "${times[sqlite_import]}" "${times[odbc_pg]}" "${times[psql_copy]}" <<'PY'
import statistics, sys
rows = int(sys.argv[1])
names = ["ODBC into SQLite", "sqlite3 .import", "ODBC into PostgreSQL", "psql \\copy"]
series = [list(map(float, a.split())) for a in sys.argv[2:]]
print("%d rows, %d rounds interleaved; wall seconds (the machine may be shared: compare medians)" % (rows, len(series[0])))
for name, s in zip(names, series):
    print("%-22s min %.3f  median %.3f" % (name, min(s), statistics.median(s)))
m = [statistics.median(s) for s in series]
print("ratio ODBC / sqlite3 .import: %.2f (goal 1.2)" % (m[0] / m[1]))
print("ratio ODBC / psql \\copy:      %.2f (goal 2)" % (m[2] / m[3]))
PY
