#!/usr/bin/env bash
# Directory compare, file delete, wipe and scout beside their everyday
# peers. Two generated trees of N files (100,000 by default) with planted
# differences (missing, extra, a different size, different contents at the
# same size) are compared by metadata (`harbrook -compare`, flags DIRS DEXT
# FEXT SIZE) beside `rsync -n -a -i --delete` and by SHA-256 contents (flags
# ... SIZE DATA) beside `diff -rq` and `rsync -n -c -a -i --delete`, after
# checking that all of them name the same differing paths. Then it times
# deleting the N files (`harbrook -delete -confirm`) beside `rm -rf`,
# wiping 1 GB (`-wipe`) beside `shred -u -n 1`, and counting the tree with
# the file scout (`bench_scout`, its counts checked against find first)
# beside `find | wc -l`. Prints wall time and peak memory (GNU time).
#
#   bash bench/run_compare.sh [--files N] [--wipe-mb MB] [--keep]
# HBK_BUILD names the build tree timed (build/release by default); nothing is built.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

files=100000
wipemb=1024
keep=0
while [ $# -gt 0 ]; do
    case $1 in
    --files) files=$2; shift 2 ;;
    --wipe-mb) wipemb=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

missing=()
command -v rsync >/dev/null || missing+=(rsync)
command -v shred >/dev/null || missing+=(coreutils)
command -v diff >/dev/null || missing+=(diffutils)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

harbrook=$(bench_program harbrook)
scout=$(bench_program bench_scout)

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_compare.XXXXXX")
if [ "$keep" = 1 ]; then
    trap 'echo "trees kept under $work"' EXIT
else
    trap 'rm -rf "$work"' EXIT
fi
export XDG_CONFIG_HOME=$work/config HOME=$work/home HARBROOK_STATE_DIR=$work/state HARBROOK_CONF_DIR=$work/conf
mkdir -p "$HOME" "$work/conf"
src=$work/src
dst=$work/dst

echo "generating two trees of $files files with planted differences ..."
python3 - "$src" "$dst" "$files" > "$work/planted" <<'PY'
import os, random, shutil, sys
src, dst, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
rng = random.Random(46)
pool = os.urandom(1 << 20)
planted = []
for i in range(count):
    d = "d%03d/e%02d" % (i % 500, (i // 500) % 20)
    name = "f%06d.dat" % i
    size = rng.randint(100, 8192)
    off = rng.randint(0, len(pool) - size)
    data = pool[off:off + size]
    for root in (src, dst):
        os.makedirs(os.path.join(root, d), exist_ok=True)
    with open(os.path.join(src, d, name), "wb") as f:
        f.write(data)
    kind = i % 1000
    rel = d + "/" + name
    if kind == 1:
        planted.append(rel)  # missing in the destination
        continue
    if kind == 2:
        data = data + b"x"  # a different size
        planted.append(rel)
    elif kind == 3:
        data = bytes([data[0] ^ 1]) + data[1:]  # the same size, other contents
        planted.append(rel)
    with open(os.path.join(dst, d, name), "wb") as f:
        f.write(data)
    if kind == 4:
        with open(os.path.join(dst, d, "extra%06d.dat" % i), "wb") as f:
            f.write(b"extra")
        planted.append(d + "/extra%06d.dat" % i)
# Equal modification times, so that only the planted changes differ.
for base, _, names in os.walk(src):
    for n in names:
        s = os.path.join(base, n)
        t = os.path.join(dst, os.path.relpath(s, src))
        if os.path.exists(t):
            st = os.stat(s)
            os.utime(t, ns=(st.st_atime_ns, st.st_mtime_ns))
print("\n".join(sorted(planted)))
PY
planted=$(wc -l < "$work/planted")
echo "planted differences: $planted"

# Wall seconds, processor seconds (user + system) and peak memory (KiB) of
# one command.
measure() {
    local out
    out=$(mktemp "${TMPDIR:-/tmp}/hbk_time.XXXXXX")
    /usr/bin/time -o "$out" -f "%e %U %S %M" "$@" > "$work/last.out" 2>&1 || true
    # GNU time puts "Command exited with non-zero status N" first.
    read -r wall user sys rss < <(tail -n 1 "$out")
    rm -f "$out"
    printf "%-44s %8.2f s %8.2f s cpu %8d KiB\n" "$label" "$wall" "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" "$rss"
}

relative() { sed -e "s|^$src/||" -e "s|^$dst/||" | sort -u; }

# The same differing paths from every tool (missing, extra, changed).
"$harbrook" -compare -source "$src" -dest "$dst" -flags "DIRS DEXT FEXT SIZE DATA" -no_progress -quiet \
    | awk '/^[0-9]+ [0-9]+ [0-9]+ - / { print $NF }' | relative > "$work/hbk.paths"
# diff exits 1 when it finds differences.
{ diff -rq "$src" "$dst" || true; } | sed -E -e 's/^Files (.*) and .* differ$/\1/' -e 's/^Only in (.*): (.*)$/\1\/\2/' \
    | relative > "$work/diff.paths"
(cd "$src" && rsync -n -c -a -i --delete ./ "$dst/" | awk '$2 ~ /\.dat$/ { print $2 }' | sort -u) > "$work/rsync.paths"
if ! cmp -s "$work/hbk.paths" "$work/planted" || ! cmp -s "$work/diff.paths" "$work/planted" ||
    ! cmp -s "$work/rsync.paths" "$work/planted"; then
    echo "the tools disagree on the differences:" >&2
    wc -l "$work/planted" "$work/hbk.paths" "$work/diff.paths" "$work/rsync.paths" >&2
    exit 1
fi
echo "all tools report the same $planted paths"
machine_note
echo

sync
label="harbrook -compare (metadata)"; measure "$harbrook" -compare -source "$src" -dest "$dst" -flags "DIRS DEXT FEXT SIZE" -no_results -no_progress
label="rsync -n -a -i --delete"; measure rsync -n -a -i --delete "$src/" "$dst/"
label="harbrook -compare (SHA-256 contents)"; measure "$harbrook" -compare -source "$src" -dest "$dst" -flags "DIRS DEXT FEXT SIZE DATA" -no_results -no_progress
label="diff -rq"; measure diff -rq "$src" "$dst"
label="rsync -n -c -a -i --delete"; measure rsync -n -c -a -i --delete "$src/" "$dst/"
echo

# Counting: the scout's file count is find's.
counted=$("$scout" "$src" | cut -d' ' -f1)
found=$(find "$src" -type f | wc -l)
[ "$counted" = "$found" ] || { echo "scout counts $counted files, find $found" >&2; exit 1; }
label="file scout ($counted files)"; measure "$scout" "$src"
label="find | wc -l"; measure sh -c "find '$src' | wc -l"
echo

cp -a "$src" "$work/copy"
label="harbrook -delete ($files files)"; measure "$harbrook" -delete -dir "$src" -confirm -no_progress
label="rm -rf ($files files)"; measure rm -rf "$work/copy"
echo

mkdir -p "$work/w1" "$work/w2"
head -c "$((wipemb * 1024 * 1024))" /dev/urandom > "$work/w1/big"
cp "$work/w1/big" "$work/w2/big"
sync
label="harbrook -delete -wipe ($wipemb MB)"; measure "$harbrook" -delete -dir "$work/w1" -confirm -wipe -no_progress
grep -m1 "Wiping on" "$work/last.out" || true
label="shred -u -n 1 ($wipemb MB)"; measure shred -u -n 1 "$work/w2/big"
