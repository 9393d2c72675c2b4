#!/usr/bin/env bash
# ZIP compression beside zip and 7z on one generated tree (2 GB in 20,000
# files by default: a quarter each of text, log, already compressed and
# random files, 1 KiB to about 400 KiB): `harbrook -compress` with 1, 4 and 8
# workers into one archive (mode 0) and into one archive per extension
# (mode 3), `zip -r -6` and `7z a -tzip -mx=5 -mmt=8`. Every archive is
# checked first: `unzip -t` passes and the file list equals the tree's.
# Prints wall time, peak memory (GNU time) and size, and the ratios to zip.
# Then the compression preview (a saved command run with -execute, 1, 4 and
# 8 workers) beside `gzip -6 -c > /dev/null` over every file, one process
# per batch of files, as MB/s per worker. Peer tools are installed when
# missing. Last, the processor time per byte on one processor (taskset -c 0)
# of zip -r -6, 7z with one thread and harbrook with one worker. Times the
# harbrook of HBK_BUILD (by default build/release). With --loaded every
# processor is kept busy beside the timed runs (one CPU-bound loop a
# processor, at normal priority), as on a machine whose cores all have
# other work.
#
#   bash bench/run_compress.sh [--files N] [--size-mb MB] [--keep] [--loaded]
# HBK_BUILD=DIR times DIR/bin/harbrook; nothing is built.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

files=20000
size_mb=2048
keep=0
loaded=0
while [ $# -gt 0 ]; do
    case $1 in
    --files) files=$2; shift 2 ;;
    --size-mb) size_mb=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --loaded) loaded=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

missing=()
command -v zip >/dev/null || missing+=(zip)
command -v unzip >/dev/null || missing+=(unzip)
command -v 7z >/dev/null || missing+=(p7zip-full)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

harbrook=$(bench_program harbrook)

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_zip.XXXXXX")
if [ "$keep" = 1 ]; then
    trap 'stop_load; echo "trees kept under $work"' EXIT
else
    trap 'stop_load; rm -rf "$work"' EXIT
fi
export XDG_CONFIG_HOME=$work/config HOME=$work/home HARBROOK_STATE_DIR=$work/state HARBROOK_CONF_DIR=$work/conf
mkdir -p "$HOME" "$work/conf" "$work/out"

echo "generating $files files, about $size_mb MB, under $work/tree"
python3 - "$work/tree" "$files" "$size_mb" <<'PY'
import os, random, sys, zlib
root, count, size_mb = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(1)
words = [''.join(rng.choice('abcdefghijklmnopqrstuvwxyz') for _ in range(rng.randint(2, 10))) for _ in range(5000)]
text = ' '.join(rng.choice(words) for _ in range(1500000)).encode()
log = b''.join(b'2026-12-%02d 10:%02d:%02d INFO worker %d handled request %d in %d ms\n'
               % (rng.randint(1, 28), rng.randint(0, 59), rng.randint(0, 59), rng.randint(1, 64),
                  rng.randint(1, 10**6), rng.randint(1, 999)) for _ in range(120000))
average = size_mb * 1024 * 1024 // count
for i in range(count):
    kind = i % 4
    size = max(1024, int(rng.expovariate(1.0 / average))) if average > 1024 else 1024
    directory = os.path.join(root, 'd%03d' % (i % 200), 's%d' % (i % 7))
    os.makedirs(directory, exist_ok=True)
    if kind == 0:
        start = rng.randint(0, len(text) - 1)
        data = (text[start:] + text)[:size]
        name = 'f%05d.txt' % i
    elif kind == 1:
        start = rng.randint(0, len(log) - 1)
        data = (log[start:] + log)[:size]
        name = 'f%05d.log' % i
    elif kind == 2:
        start = rng.randint(0, len(text) - 1)
        data = zlib.compress((text[start:] + text)[:size * 3], 6)[:size]
        name = 'f%05d.gz' % i
    else:
        data = os.urandom(size)
        name = 'f%05d.bin' % i
    with open(os.path.join(directory, name), 'wb') as out:
        out.write(data)
PY
tree_bytes=$(du -sb "$work/tree" | cut -f1)
(cd "$work/tree" && find . -type f | sed 's|^\./|tree/|' | sort) > "$work/expected.lst"
echo "tree: $(wc -l < "$work/expected.lst") files, $((tree_bytes / 1048576)) MB"

# The members of the archives (directories left out), sorted.
members() {
    for archive in "$@"; do
        unzip -Z1 "$archive"
    done | grep -v '/$' | sort
}
# Checks the archives: unzip -t and the file list.
check() {
    local archive
    for archive in "$@"; do
        unzip -tq "$archive" >/dev/null || { echo "unzip -t failed: $archive" >&2; exit 1; }
    done
    if ! cmp -s <(members "$@") "$work/expected.lst"; then
        echo "file list differs: $*" >&2
        exit 1
    fi
}
# "WALL PEAK_KB CPU" of one command (CPU: user + system seconds).
measure() {
    local out
    out=$(mktemp "$work/time.XXXXXX")
    /usr/bin/time -o "$out" -f "%e %M %U %S" "$@" > "$out.log" 2>&1 || { tail -5 "$out.log" "$out" >&2; exit 1; }
    awk '{ printf "%s %s %.2f\n", $1, $2, $3 + $4 }' "$out"
}

if [ "$loaded" = 1 ]; then
    start_load "$(nproc)"
    echo "loaded: $(nproc) CPU-bound loops beside the runs, one a processor"
fi
machine_note
printf '\n%-28s %10s %10s %10s %12s %8s %8s\n' "compression" "wall s" "cpu s" "peak MB" "size MB" "vs zip" \
    "size/zip"
rm -rf "$work/out"/*
read -r zip_wall zip_peak zip_cpu < <(cd "$work" && measure zip -r -6 -q out/zip.zip tree)
check "$work/out/zip.zip"
zip_size=$(stat -c %s "$work/out/zip.zip")
printf '%-28s %10.2f %10.2f %10.1f %12.1f %8s %8s\n' "zip -r -6" "$zip_wall" "$zip_cpu" "$(ratio "$zip_peak" 1024)" \
    "$(ratio "$zip_size" 1048576)" "1.00" "1.00"

read -r s_wall s_peak s_cpu < <(cd "$work" && measure 7z a -tzip -mx=5 -mmt=8 out/7z.zip tree)
check "$work/out/7z.zip"
s_size=$(stat -c %s "$work/out/7z.zip")
printf '%-28s %10.2f %10.2f %10.1f %12.1f %8s %8s\n' "7z -tzip -mx=5 -mmt=8" "$s_wall" "$s_cpu" "$(ratio "$s_peak" 1024)" \
    "$(ratio "$s_size" 1048576)" "$(ratio "$zip_wall" "$s_wall")" "$(ratio "$s_size" "$zip_size")"

# At the defaults: 7z with as many threads as the machine has (-mmt), and
# harbrook without -workers (one per processor).
read -r d_wall d_peak d_cpu < <(cd "$work" && measure 7z a -tzip -mx=5 -mmt out/7zd.zip tree)
check "$work/out/7zd.zip"
d_size=$(stat -c %s "$work/out/7zd.zip")
printf '%-28s %10.2f %10.2f %10.1f %12.1f %8s %8s\n' "7z -tzip -mx=5 -mmt" "$d_wall" "$d_cpu" "$(ratio "$d_peak" 1024)" \
    "$(ratio "$d_size" 1048576)" "$(ratio "$zip_wall" "$d_wall")" "$(ratio "$d_size" "$zip_size")"
mkdir -p "$work/out/h_default"
read -r h_wall h_peak h_cpu < <(cd "$work" && measure "$harbrook" -compress -dir tree -dest "$work/out/h_default/h.zip" \
    -quiet -no_progress)
check "$work/out/h_default"/*.zip
h_size=$(cat "$work/out/h_default"/*.zip | wc -c)
printf '%-28s %10.2f %10.2f %10.1f %12.1f %8s %8s\n' "harbrook, default workers" "$h_wall" "$h_cpu" \
    "$(ratio "$h_peak" 1024)" "$(ratio "$h_size" 1048576)" "$(ratio "$zip_wall" "$h_wall")" "$(ratio "$h_size" "$zip_size")"
echo "at the defaults: harbrook / 7z -mmt wall $(ratio "$h_wall" "$d_wall") (goal: at most 1.00), size / zip $(ratio "$h_size" "$zip_size") (goal: within 1%)"
rm -rf "$work/out/h_default"

# Processor time per byte on one processor (taskset -c 0): zip -r -6, 7z
# with one thread and harbrook with one worker, the same tree; nanoseconds
# of user + system time per byte of the tree's files.
tree_bytes=$(find "$work/tree" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
printf '\n%-28s %10s %10s %12s %8s\n' "one processor (taskset -c 0)" "wall s" "cpu s" "cpu ns/byte" "vs zip"
rm -rf "$work/out"/*
mkdir -p "$work/out/h1"
read -r z1_wall _ z1_cpu < <(cd "$work" && measure taskset -c 0 zip -r -6 -q out/zip1.zip tree)
read -r s1_wall _ s1_cpu < <(cd "$work" && measure taskset -c 0 7z a -tzip -mx=5 -mmt=1 out/7z1.zip tree)
read -r h1_wall _ h1_cpu < <(cd "$work" && measure taskset -c 0 "$harbrook" -compress -dir tree \
    -dest "$work/out/h1/h.zip" -workers 1 -quiet -no_progress)
check "$work/out/h1"/*.zip
for row in "zip -r -6|$z1_wall|$z1_cpu" "7z -tzip -mx=5 -mmt=1|$s1_wall|$s1_cpu" "harbrook, 1 worker|$h1_wall|$h1_cpu"; do
    IFS='|' read -r name wall cpu <<< "$row"
    printf '%-28s %10.2f %10.2f %12.2f %8s\n' "$name" "$wall" "$cpu" \
        "$(awk -v c="$cpu" -v b="$tree_bytes" 'BEGIN { printf "%.2f", c * 1e9 / b }')" "$(ratio "$cpu" "$z1_cpu")"
done
echo "harbrook / zip -6 processor time per byte on one processor $(ratio "$h1_cpu" "$z1_cpu") (goal: at most 1.20)"
rm -rf "$work/out"/*

for mode in 0 3; do
    for workers in 1 4 8; do
        dest=$work/out/h_m${mode}_w${workers}
        mkdir -p "$dest"
        read -r h_wall h_peak h_cpu < <(cd "$work" && measure "$harbrook" -compress -dir tree -dest "$dest/h.zip" \
            -dest_mode "$mode" -workers "$workers" -quiet -no_progress)
        check "$dest"/*.zip
        h_size=$(cat "$dest"/*.zip | wc -c)
        printf '%-28s %10.2f %10.2f %10.1f %12.1f %8s %8s\n' "harbrook mode $mode, $workers workers" "$h_wall" \
            "$h_cpu" "$(ratio "$h_peak" 1024)" "$(ratio "$h_size" 1048576)" "$(ratio "$zip_wall" "$h_wall")" \
            "$(ratio "$h_size" "$zip_size")"
        rm -rf "$dest"
    done
done

printf '\n%-28s %10s %12s %14s\n' "compression preview" "wall s" "MB/s" "MB/s/worker"
read -r g_wall g_peak _ < <(measure sh -c "cd '$work/tree' && find . -type f -print0 | \
    xargs -0 -n 500 sh -c 'for f; do gzip -6 -c \"\$f\" > /dev/null; done' sh")
g_rate=$(ratio "$(ratio "$tree_bytes" 1048576)" "$g_wall")
printf '%-28s %10.2f %12s %14s\n' "gzip -6 -c (1 process)" "$g_wall" "$g_rate" "$g_rate"
for workers in 1 4 8; do
    cat > "$work/pzip.xml" <<EOF
<pzip name='Preview'>
<inputs mode='SAVED-LIST'>
<dir>$work/tree</dir>
</inputs>
<max-results>1000</max-results>
<zip-level>6</zip-level>
<process>
<stream-count>$workers</stream-count>
</process>
</pzip>
EOF
    read -r p_wall p_peak _ < <(measure "$harbrook" -execute "$work/pzip.xml" -quiet -no_progress -no_results)
    p_rate=$(ratio "$(ratio "$tree_bytes" 1048576)" "$p_wall")
    printf '%-28s %10.2f %12s %14s\n' "harbrook preview, $workers workers" "$p_wall" "$p_rate" \
        "$(ratio "$p_rate" "$workers")"
done
stop_load
