#!/usr/bin/env bash
# The remote interface on loopback, over TLS: "GetServerStatus" round trips
# with 1, 10 and 100 connections (median and 99th percentile), then a 1 GiB
# report download beside curl fetching the same file from
# `openssl s_server -WWW` with the same key, certificate and TLS 1.3 cipher
# (TLS_AES_256_GCM_SHA384), after checking both copies are byte-identical.
# Prints seconds per round, the medians and the ratio (ours / curl). Goals:
# download within 1.3x of curl; p99 under 5 ms at 100 connections. Times bench_remote
# of the build tree (HBK_BUILD, by default build/release; nothing is built).
#
#   bash bench/run_remote.sh [ROUNDS]     (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
command -v curl >/dev/null || { apt-get update -qq; DEBIAN_FRONTEND=noninteractive apt-get install -y -qq curl; }

source bench/common.sh
bench=$(bench_program bench_remote)

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_remote_bench.XXXXXX")
server_pid=
cleanup() {
    if [[ -n $server_pid ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/reports" "$work/tls"

for n in 1 10 100; do
    "$bench" rtt "$n" $((2000 / n > 50 ? 2000 / n : 50)) "$work/tls"
done

head -c $((1024 * 1024 * 1024)) /dev/urandom > "$work/reports/big.qrp"
port=$(python3 tests/support/loopback_port.py)
(cd "$work/reports" && exec openssl s_server -quiet -accept "127.0.0.1:$port" -cert "$work/tls/server.crt" \
    -key "$work/tls/server.key" -tls1_3 -ciphersuites TLS_AES_256_GCM_SHA384 -WWW) >/dev/null 2>&1 &
server_pid=$!
for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done

ours=() theirs=()
for ((r = 0; r < rounds; r++)); do
    rm -f "$work/ours.qrp" "$work/curl.qrp"
    line=$("$bench" download "$work/reports/big.qrp" "$work/ours.qrp" "$work/tls")
    ours+=("${line%% *}")
    theirs+=("$(seconds curl -s --cacert "$work/tls/server.crt" --tlsv1.3 --tls13-ciphers TLS_AES_256_GCM_SHA384 \
        -o "$work/curl.qrp" "https://127.0.0.1:$port/big.qrp")")
    cmp -s "$work/ours.qrp" "$work/reports/big.qrp" || { echo "our copy differs" >&2; exit 1; }
    cmp -s "$work/curl.qrp" "$work/reports/big.qrp" || { echo "curl's copy differs" >&2; exit 1; }
    echo "round $r: ours ${ours[-1]} s (${line#* }), curl ${theirs[-1]} s"
done
median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
m_ours=$(median "${ours[@]}")
m_curl=$(median "${theirs[@]}")
awk -v a="$m_ours" -v b="$m_curl" 'BEGIN { printf "download median: ours %.3f s, curl %.3f s, ratio %.2f\n", a, b, a / b }'
