#!/usr/bin/env bash
# A burst of submissions through the utility, as users' scripts make them:
# a loopback `hbkserver -console` (TLS and checked logins, its defaults), one
# saved disk space command over a small tree, and SUBMITTERS processes at
# once each running `harbrook -server_execute` TASKS / SUBMITTERS times. It
# counts the submissions the server took and the ones it refused (with the
# reasons it gave), the wall time, and the tasks listed at the end. Nothing
# is built: the programs come from HBK_BUILD (default build/release).
#
#   bash bench/run_server_burst.sh [--tasks 500] [--submitters 8]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

tasks=500
submitters=8
while [ $# -gt 0 ]; do
    case "$1" in
    --tasks) tasks=$2; shift 2 ;;
    --submitters) submitters=$2; shift 2 ;;
    *) echo "Unknown option $1" >&2; exit 1 ;;
    esac
done
build=${HBK_BUILD:-build/release}
for program in harbrook hbkserver; do
    [ -x "$build/bin/$program" ] || { echo "No $build/bin/$program: build the release tree first (bash scripts/run.sh)." >&2; exit 1; }
done
bin=$(cd "$build/bin" && pwd)

places=$(mktemp -d "${TMPDIR:-/tmp}/hbk_burst.XXXXXX")
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
    rm -rf "$places"
}
trap cleanup EXIT
for sub in home config state conf tree out; do mkdir -p "$places/$sub"; done
for d in $(seq 1 20); do
    mkdir -p "$places/tree/d$d"
    for f in $(seq 1 10); do head -c $((d * 100 + f)) /dev/zero > "$places/tree/d$d/f$f"; done
done
export HOME=$places/home XDG_CONFIG_HOME=$places/config HARBROOK_STATE_DIR=$places/state \
    HARBROOK_CONF_DIR=$places/conf HARBROOK_BIND_ADDRESS=127.0.0.1 \
    HARBROOK_ADMIN_PASSWORD=Bench-Burst-Pa55 HARBROOK_SERVER_PASSWORD=Bench-Burst-Pa55
port=$(python3 tests/support/loopback_port.py)
"$bin/hbkserver" -console -control_port "$port" > "$places/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 1200); do
    grep -q "Harbrook Initialization Completed" "$places/server.log" && break
    kill -0 "$server_pid" 2>/dev/null || { cat "$places/server.log" >&2; exit 1; }
    sleep 0.1
done
grep -q "Harbrook Initialization Completed" "$places/server.log" || { echo "The server did not start." >&2; exit 1; }

printf "<analyze name='Burst Analysis'><inputs mode='SAVED-LIST'><dir>%s</dir></inputs></analyze>\n" \
    "$places/tree" > "$places/analysis.xml"
"$bin/harbrook" -server_import_command -xml "$places/analysis.xml" -port "$port" -quiet > /dev/null

submit() {
    local n=$1 i share=$((tasks / submitters + (n < tasks % submitters ? 1 : 0)))
    for ((i = 0; i < share; i++)); do
        if "$bin/harbrook" -server_execute "Burst Analysis" -port "$port" -quiet > "$places/out/$n.$i" 2>&1; then
            echo ok >> "$places/out/taken.$n"
        else
            echo refused >> "$places/out/refused.$n"
        fi
    done
}
start=$(date +%s.%N)
for ((n = 0; n < submitters; n++)); do submit "$n" & done
wait $(jobs -p | grep -v "^$server_pid$") 2>/dev/null || true
end=$(date +%s.%N)

count() { cat "$places"/out/"$1".* 2>/dev/null | wc -l || true; }
taken=$(count taken)
refused=$(count refused)
echo "Harbrook server burst: $tasks submissions from $submitters utility processes at once, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
printf "| submitted | taken | refused | wall s | submissions/s |\n|---|---|---|---|---|\n"
awk -v s="$tasks" -v t="$taken" -v r="$refused" -v a="$start" -v b="$end" \
    'BEGIN { printf "| %d | %d | %d | %.2f | %.1f |\n", s, t, r, b - a, s / (b - a) }'
if [ "$refused" -gt 0 ]; then
    echo "Reasons given for refusals:"
    for f in "$places"/out/*.*; do
        case "$f" in */taken.* | */refused.*) continue ;; esac
        grep -v "^$" "$f" | grep -iv "^Harbrook v" || true
    done | sort | uniq -c | sort -rn | head -5
fi
