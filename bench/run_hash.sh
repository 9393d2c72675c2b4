#!/usr/bin/env bash
# Hashing beside `openssl dgst`: SHA-256 of 20,000 small files (0 to 4 KiB)
# and of one 512 MiB file, the cache warm, the hasher (bench_hash: one
# thread, one hasher, as an engine's worker) and openssl interleaved over
# several rounds. Prints min and median per tool and the ratio of the
# medians (hasher / openssl): below 1 the hasher is faster. Times the bench_hash
# of the build tree (HBK_BUILD, by default build/release; nothing is built).
# With --loaded every processor is kept busy beside the rounds (one
# CPU-bound loop a processor, at normal priority), as on a machine whose
# cores all have other work.
#
#   bash bench/run_hash.sh [--loaded] [ROUNDS]     (default 7)
set -euo pipefail
cd "$(dirname "$0")/.."
loaded=0
if [ "${1:-}" = "--loaded" ]; then
    loaded=1
    shift
fi
rounds=${1:-7}
command -v openssl >/dev/null || { apt-get update -qq; DEBIAN_FRONTEND=noninteractive apt-get install -y -qq openssl; }

source bench/common.sh
bench=$(bench_program bench_hash)

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_hash_bench.XXXXXX")
trap 'stop_load; rm -rf "$work"' EXIT
mkdir "$work/small" "$work/large"
python3 - "$work/small" <<'PY'
import os, sys
root = sys.argv[1]
data = os.urandom(4096)
for i in range(20000):
    with open(os.path.join(root, "f%05d.bin" % i), "wb") as out:
        out.write(data[:(i * 7919) % 4097])
PY
head -c $((512 * 1024 * 1024)) /dev/urandom > "$work/large/big.bin"
cat "$work"/small/* "$work/large/big.bin" > /dev/null

openssl_small() { find "$work/small" -type f -print0 | xargs -0 openssl dgst -sha256; }

if [ "$loaded" = 1 ]; then
    start_load "$(nproc)"
    echo "loaded: $(nproc) CPU-bound loops beside the rounds, one a processor"
    machine_note
fi
declare -A times
for ((r = 0; r < rounds; r++)); do
    times[hasher_small]+="$(seconds "$bench" "$work/small") "
    times[openssl_small]+="$(seconds openssl_small) "
    times[hasher_large]+="$(seconds "$bench" "$work/large/big.bin") "
    times[openssl_large]+="$(seconds openssl dgst -sha256 "$work/large/big.bin") "
done
stop_load

python3 - "$rounds" \
    "${times[hasher_small]}" "${times[openssl_small]}" "${times[hasher_large]}" "${times[openssl_large]}" <<'PY'
import statistics, sys
rounds = int(sys.argv[1])
series = [list(map(float, a.split())) for a in sys.argv[2:]]
names = ["hasher, 20,000 files of 0-4 KiB", "openssl dgst, same files",
         "hasher, one 512 MiB file", "openssl dgst, same file"]
print("%d rounds, interleaved; wall seconds (the machine may be shared: compare medians)" % rounds)
for name, s, per in zip(names, series, [20000, 20000, 1, 1]):
    extra = "  %.2f us/file (median)" % (statistics.median(s) * 1e6 / per) if per > 1 else ""
    print("%-36s min %.4f  median %.4f%s" % (name, min(s), statistics.median(s), extra))
print("ratio hasher/openssl, small files: %.2f" % (statistics.median(series[0]) / statistics.median(series[1])))
print("ratio hasher/openssl, large file:  %.2f" % (statistics.median(series[2]) / statistics.median(series[3])))
PY
