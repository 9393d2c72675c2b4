#!/usr/bin/env bash
# The disk benchmark (`harbrook -perf`) beside fio and dd on one directory:
# the twelve tests of the benchmark (sequential 1 MiB, 512 KiB and 256 KiB
# blocks, random 4, 2 and 1 KiB blocks, each written and read) run by fio
# with the same block size and pattern over a 200 MiB file without the
# cache (--direct=1, one job, queue depth 1, as the benchmark's one
# synchronous worker), and the 1 MiB sequential pair by dd with direct I/O.
# Prints every figure in MB/s (1,048,576 bytes) and harbrook / fio; the
# goal is each within 15% of fio's. fio is installed here when missing.
#
#   bash bench/run_perf.sh [DIRECTORY] [SECONDS]
#       DIRECTORY  where the test files go (default: a new one under $TMPDIR
#                  or /tmp; it needs 800 MiB free)
#       SECONDS    length of every test (default 5, the benchmark's own)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh
command -v fio >/dev/null || { apt-get update -qq; DEBIAN_FRONTEND=noninteractive apt-get install -y -qq fio >/dev/null; }

seconds_per_test=${2:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_perf.XXXXXX")
trap 'rm -rf "$work"' EXIT
dir=${1:-$work/disk}
mkdir -p "$dir"
use_harbrook "$work"

echo "harbrook -perf on $dir ($seconds_per_test s per test) ..."
if [ "$seconds_per_test" -lt 5 ]; then
    export HARBROOK_PERF_TEST_TIME=$((seconds_per_test * 1000))
fi
"$HARBROOK" -perf -dir "$dir" -quiet > "$work/harbrook.txt"
unset HARBROOK_PERF_TEST_TIME

# fio over its own 200 MiB file, laid out once.
fio_file=$dir/fio.bin
head -c $((200 * 1024 * 1024)) /dev/urandom > "$fio_file"
sync
fio_mbs() {
    local rw=$1 bs=$2
    fio --name=t --filename="$fio_file" --size=200M --rw="$rw" --bs="$bs" --direct=1 --ioengine=psync \
        --numjobs=1 --iodepth=1 --time_based --runtime="$seconds_per_test" --output-format=json 2>/dev/null |
        python3 -c 'import json,sys
j = json.load(sys.stdin)["jobs"][0]
kind = "write" if j["write"]["io_bytes"] > 0 else "read"
print("%.2f" % (j[kind]["bw_bytes"] / 1048576.0))'
}
dd_mbs() {
    # dd's own summary: bytes and seconds of the copy.
    "$@" 2>&1 >/dev/null | awk '/copied/ { printf "%.2f\n", $1 / $(NF-3) / 1048576 }'
}

declare -A fio
while IFS='|' read -r name rw bs; do
    fio[$name]=$(fio_mbs "$rw" "$bs")
done <<'TESTS'
Sequential Write Test - 1024 KB Data Blocks|write|1M
Sequential Read Test - 1024 KB Data Blocks|read|1M
Sequential Write Test - 512 KB Data Blocks|write|512k
Sequential Read Test - 512 KB Data Blocks|read|512k
Sequential Write Test - 256 KB Data Blocks|write|256k
Sequential Read Test - 256 KB Data Blocks|read|256k
Random Write Test - 4 KB Data Blocks|randwrite|4k
Random Read Test - 4 KB Data Blocks|randread|4k
Random Write Test - 2 KB Data Blocks|randwrite|2k
Random Read Test - 2 KB Data Blocks|randread|2k
Random Write Test - 1 KB Data Blocks|randwrite|1k
Random Read Test - 1 KB Data Blocks|randread|1k
TESTS
dd_write=$(dd_mbs dd if=/dev/zero of="$dir/dd.bin" bs=1M count=200 oflag=direct conv=fsync)
dd_read=$(dd_mbs dd if="$dir/dd.bin" of=/dev/null bs=1M iflag=direct)

printf '%-46s %12s %12s %8s\n' "test" "harbrook" "fio" "ratio"
grep ' - .* MB/Sec$' "$work/harbrook.txt" | while IFS= read -r line; do
    name=$(printf '%s' "$line" | sed 's/ *- [0-9.]* MB\/Sec$//')
    value=$(printf '%s' "$line" | sed 's/.* - \([0-9.]*\) MB\/Sec$/\1/')
    peer=${fio[$name]:-0}
    awk -v n="$name" -v h="$value" -v f="$peer" 'BEGIN {
        r = f > 0 ? h / f : 0
        printf "%-46s %12.2f %12.2f %8.2f%s\n", n, h, f, r, (r >= 0.85 && r <= 1.15) ? "" : "  (outside 15%)" }'
done
printf '%-46s %12s %12s\n' "dd 1 MiB direct write / read" "$dd_write" "$dd_read"
grep -q 'Unbuffered Access' "$work/harbrook.txt" && echo "note: the file system refused O_DIRECT; harbrook ran buffered"
exit 0
