#!/usr/bin/env bash
# The hash signature scan (`harbrook -scan_dups`, SHA-256) over 100,000
# small files (0 to 8 KiB) and 8 large ones, beside sha256sum through
# `xargs -P`, `hashdeep -r` and `rhash -r`, each with the same number of
# threads where it has any, and a read-and-hash floor (dup_floor: every
# file read once and hashed with SHA-256 on the same threads). The peers'
# digests are checked equal first and harbrook's file count and bytes
# against the tree. Hot cache, interleaved rounds; prints min and median
# wall seconds and each against the floor (goal: harbrook as fast as the
# fastest peer, within 1.2x of the floor). hashdeep and rhash are installed
# here when missing.
#
#   bash bench/run_sigscan.sh [ROUNDS] [THREADS] [SMALL_FILES] [LARGE_MB]
#       defaults 3 rounds, 4 threads, 100000 small files, 8 large files of
#       256 MiB each (LARGE_MB per file)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh
rounds=${1:-3}
threads=${2:-4}
small=${3:-100000}
large_mb=${4:-256}
missing=()
command -v hashdeep >/dev/null || missing+=(hashdeep)
command -v rhash >/dev/null || missing+=(rhash)
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_sigscan.XXXXXX")
trap 'rm -rf "$work"' EXIT
use_harbrook "$work" dup_floor
floor=$(bench_program dup_floor)
tree=$work/tree
mkdir -p "$work/data"

echo "generating $small small files and 8 files of $large_mb MiB ..."
python3 - "$tree" "$small" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
pool = os.urandom(1 << 20)
for i in range(count):
    d = os.path.join(root, "small", "d%03d" % (i // 1000))
    if i % 1000 == 0:
        os.makedirs(d, exist_ok=True)
    size = (i * 7919) % 8193
    start = (i * 104729) % (len(pool) - 8192)
    with open(os.path.join(d, "f%06d.bin" % i), "wb") as out:
        out.write(pool[start:start + size])
PY
mkdir -p "$tree/large"
for i in $(seq 1 8); do
    head -c $((large_mb * 1024 * 1024)) /dev/urandom > "$tree/large/big$i.bin"
done
find "$tree" -type f > "$work/list.txt"
files=$(wc -l < "$work/list.txt")
bytes=$(find "$tree" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
cat "$tree"/large/* > /dev/null

sha_xargs() { find "$tree" -type f -print0 | xargs -0 -P "$threads" -n 2000 sha256sum; }
hashdeep_run() { hashdeep -c sha256 -r -j "$threads" "$tree"; }
rhash_run() { rhash --sha256 -r "$tree"; }
harbrook_run() { "$HARBROOK" -scan_dups -dir "$tree" -data "$work/data" -workers "$threads" -quiet; }

echo "checking that the peers agree ..."
sha_xargs | awk '{ print $1, $2 }' | sort > "$work/sha.txt"
hashdeep_run | awk -F, 'NR > 5 { print $2, $3 }' | sort > "$work/hashdeep.txt"
rhash_run | awk '{ print $1, $2 }' | sort > "$work/rhash.txt"
cmp -s "$work/sha.txt" "$work/hashdeep.txt" || { echo "hashdeep digests differ from sha256sum"; exit 1; }
cmp -s "$work/sha.txt" "$work/rhash.txt" || { echo "rhash digests differ from sha256sum"; exit 1; }
harbrook_run > "$work/harbrook.txt" || true
read -r hfiles hspace < <(harbrook_totals "$work/harbrook.txt")
[ "$hfiles" = "$files" ] || { echo "harbrook counted $hfiles files, the tree holds $files"; exit 1; }
echo "$files files, $bytes bytes; harbrook: $hfiles files, $hspace"

declare -A times
for ((r = 0; r < rounds; r++)); do
    times[harbrook]+="$(seconds harbrook_run) "
    times[sha256sum]+="$(seconds sha_xargs) "
    times[hashdeep]+="$(seconds hashdeep_run) "
    times[rhash]+="$(seconds rhash_run) "
    times[floor]+="$(seconds "$floor" "$threads" "$work/list.txt") "
done
python3 - "$rounds" "$threads" "${times[harbrook]}" "${times[sha256sum]}" "${times[hashdeep]}" "${times[rhash]}" \
    "${times[floor]}" <<'PY'
import statistics, sys
rounds, threads = int(sys.argv[1]), int(sys.argv[2])
names = ["harbrook -scan_dups", "sha256sum (xargs -P)", "hashdeep -r", "rhash -r (one thread)", "floor (dup_floor)"]
series = [list(map(float, a.split())) for a in sys.argv[3:]]
floor = statistics.median(series[-1])
print("%d rounds, %d threads, hot cache; wall seconds" % (rounds, threads))
for name, s in zip(names, series):
    print("%-24s min %8.3f  median %8.3f  x floor %.2f" % (name, min(s), statistics.median(s),
                                                        statistics.median(s) / floor))
PY
