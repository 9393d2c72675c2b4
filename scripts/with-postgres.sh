#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL cluster and tells it where the
# cluster is through HBK_TEST_PG_CONNECT (an ODBC connection string).
# Usage, as root: scripts/with-postgres.sh <command> [arguments...]
# The cluster lives in a temporary directory on a free loopback port; it is
# stopped and the directory removed however the command ends. Without root or
# without the PostgreSQL binaries the command runs without a cluster (the
# database tests then skip, or fail under CI=true).
set -euo pipefail

pgbin=${HBK_PG_BIN:-/usr/lib/postgresql/15/bin}
pguser=hbk_test

if (($# == 0)); then
  echo "Usage: $0 <command> [arguments...]" >&2
  exit 2
fi
if [[ $(id -u) -ne 0 || ! -x $pgbin/initdb || ! -x $pgbin/pg_ctl ]] || ! id postgres >/dev/null 2>&1; then
  echo "with-postgres: no PostgreSQL cluster (needs root, the postgres user and $pgbin)" >&2
  "$@"
  exit $?
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/hbk-pg.XXXXXX")
started=0
cleanup() {
  if ((started)); then
    runuser -u postgres -- "$pgbin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
chown postgres: "$dir"
chmod 700 "$dir"

runuser -u postgres -- "$pgbin/initdb" -D "$dir/data" -A trust -U "$pguser" -E UTF8 --locale=C.UTF-8 -N \
  >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }

# A port nobody listens on now; should another process take it before the
# server binds, the start fails and the next port is tried.
free_port() {
  python3 "$(dirname "$0")/../tests/support/loopback_port.py"
}
for attempt in 1 2 3 4 5; do
  port=$(free_port)
  if runuser -u postgres -- "$pgbin/pg_ctl" -D "$dir/data" -l "$dir/log" -w -t 60 \
       -o "-p $port -k $dir -c listen_addresses=127.0.0.1" start >/dev/null 2>&1; then
    started=1
    break
  fi
done
if ((!started)); then
  echo "with-postgres: the PostgreSQL server did not start" >&2
  cat "$dir/log" >&2 || true
  exit 1
fi

# The cluster's set-up cost (CPU seconds of initdb and pg_ctl, wall seconds),
# for scripts/cost-table.sh.
if [[ -n ${HBK_COST_STEPS:-} ]]; then
  times >"$dir/times"
  awk -v w=$SECONDS 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t[i] = p[1] * 60 + p[2] }
    printf "postgres %.1f %.1f %d\n", t[1], t[2], w }' "$dir/times" >>"$HBK_COST_STEPS"
fi

export HBK_TEST_PG_CONNECT="Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=$port;Database=postgres;Uid=$pguser;"
status=0
"$@" || status=$?
exit "$status"
