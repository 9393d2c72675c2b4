#!/usr/bin/env bash
# File integrity monitoring beside hashdeep, aide and rhash on one generated
# tree: N files (100,000 by default, about 2 GB). Harbrook takes a baseline
# (-fim_update) and verifies it (-fim_verify) after planted changes (bytes
# tampered with size and time restored, files deleted, added, emptied, a
# mode changed), at its default of one worker per processor and with one
# worker; beside it hashdeep (-r -c sha256, then its audit mode -a -k),
# aide (--init, --check with a rule set of size, times, owner, mode and
# sha256), rhash (-r --sha256) and the floor: every file read and hashed
# once on 8 threads (find | xargs -P8 sha256sum). First the digests of the
# baseline are compared with sha256sum's and the changes Harbrook finds
# with the planted ones. Prints wall time and peak memory of each run, hot
# cache (and cold with --cold as root). Last, -hash beside sha256sum and
# rhash, its listing checked against sha256sum's line for line first.
#
#   bash bench/run_fim.sh [--files N] [--mb MB] [--cold] [--keep]
# HBK_BUILD names the build tree timed (build/release by default); nothing is built.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

files=100000
mb=2000
cold=0
keep=0
while [ $# -gt 0 ]; do
    case $1 in
    --files) files=$2; shift 2 ;;
    --mb) mb=$2; shift 2 ;;
    --cold) cold=1; shift ;;
    --keep) keep=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

missing=()
for tool in hashdeep aide rhash; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

build_harbrook
harbrook=$HARBROOK

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_fim.XXXXXX")
if [ "$keep" = 1 ]; then
    trap 'echo "tree kept under $work"' EXIT
else
    trap 'chmod -R u+rwX "$work" 2>/dev/null; rm -rf "$work"' EXIT
fi
tree=$work/tree
export XDG_CONFIG_HOME=$work/config HOME=$work/home HARBROOK_STATE_DIR=$work/state HARBROOK_CONF_DIR=$work/conf
mkdir -p "$HOME" "$work/conf"

echo "generating $files files (about $mb MB) ..."
python3 - "$tree" "$files" "$mb" <<'PY'
import os, random, sys
root, count, mb = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(43)
avg = mb * 1024 * 1024 // count
pool = os.urandom(4 * 1024 * 1024)
for i in range(count):
    p = os.path.join(root, "d%03d" % (i // 10000), "s%03d" % ((i // 100) % 100), "f%06d.bin" % i)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    size = 0 if i % 997 == 0 else max(1, int(rng.expovariate(1.0 / avg)))
    start = (i * 7919) % (len(pool) - 1)
    data = (i.to_bytes(8, "little") + (pool[start:] + pool))[:size]
    with open(p, "wb") as out:
        out.write(data)
PY
du -sh "$tree" | awk '{print "tree: " $1}'

# wall seconds and peak resident MB of one command
measure() {
    local out
    out=$(mktemp "${TMPDIR:-/tmp}/hbk_time.XXXXXX")
    /usr/bin/time -o "$out" -f "%e %M" "$@" > /dev/null 2>&1 || true
    # The last line: a tool that reports changes exits non-zero, and time
    # says so on a line of its own first.
    tail -1 "$out" | awk '{ printf "%8.2f s %8.1f MB\n", $1, $2 / 1024 }'
    rm -f "$out"
}
drop() {
    if [ "$cold" = 1 ]; then sync; echo 3 > /proc/sys/vm/drop_caches; fi
}
cat > "$work/aide.conf" <<EOF2
database_in=file:$work/aide.db
database_out=file:$work/aide.db.new
R = p+u+g+s+m+c+sha256
$tree R
EOF2

baseline() {
    echo "== baseline"
    drop; printf "%-28s" "harbrook -fim_update";       measure "$harbrook" -fim_update bench -dir "$tree"
    drop; printf "%-28s" "harbrook ... -workers 1";    measure "$harbrook" -fim_update bench1 -dir "$tree" -workers 1
    drop; printf "%-28s" "hashdeep -r -c sha256";      measure sh -c "hashdeep -r -c sha256 '$tree' > '$work/hashdeep.txt'"
    drop; printf "%-28s" "aide --init";                measure aide --init -c "$work/aide.conf"
    cp "$work/aide.db.new" "$work/aide.db" 2>/dev/null || true
    drop; printf "%-28s" "rhash -r --sha256";          measure rhash -r --sha256 "$tree"
    drop; printf "%-28s" "floor (xargs -P8 sha256sum)"; measure sh -c "find '$tree' -type f -print0 | xargs -0 -P8 -n256 sha256sum"
}
baseline

# ---- the digests of the baseline against sha256sum
data=$( (find "$work" -path '*/fim/*.bin' -not -path "$tree/*" 2>/dev/null || true) | head -1)
python3 - "$data" "$tree" <<'PY'
import hashlib, os, sys
data, tree = sys.argv[1], sys.argv[2]
bad = 0
n = 0
for line in open(data, encoding="utf-8", errors="surrogateescape"):
    if line.startswith("#"):
        continue
    parts = line.rstrip("\n").split(" ", 6)
    size, sig, path = int(parts[0]), parts[5], parts[6]
    want = hashlib.sha256(open(path, "rb").read()).hexdigest().upper()
    n += 1
    if size and sig != want:
        bad += 1
print("digests checked: %d, different from sha256: %d" % (n, bad))
PY

# ---- planted changes
python3 - "$tree" "$files" > "$work/planted.txt" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
def path_of(i):
    return os.path.join(root, "d%03d" % (i // 10000), "s%03d" % ((i // 100) % 100), "f%06d.bin" % i)
step = max(count // 50, 7)
for k, i in enumerate(range(3, count, step)):
    p = path_of(i)
    kind = k % 4
    if kind == 0 and os.path.getsize(p) > 1:       # a byte tampered, size and time restored
        st = os.stat(p)
        with open(p, "r+b") as f:
            b = f.read(1); f.seek(0); f.write(bytes([b[0] ^ 0xFF]))
        os.utime(p, ns=(st.st_atime_ns, st.st_mtime_ns))
    elif kind == 1:
        os.remove(p)
    elif kind == 2:
        os.chmod(p, 0o600)
    else:
        st = os.stat(p)
        open(p, "w").close()
        os.utime(p, ns=(st.st_atime_ns, st.st_mtime_ns))
    print(p)
PY
echo "planted changes: $(wc -l < "$work/planted.txt")"

echo "== verification"
drop; printf "%-28s" "harbrook -fim_verify";     measure "$harbrook" -fim_verify bench
drop; printf "%-28s" "hashdeep -a -k";           measure hashdeep -r -c sha256 -a -k "$work/hashdeep.txt" "$tree"
drop; printf "%-28s" "aide --check";             measure aide --check -c "$work/aide.conf"
drop; printf "%-28s" "rhash -r --sha256";        measure rhash -r --sha256 "$tree"
drop; printf "%-28s" "floor (xargs -P8 sha256sum)"; measure sh -c "find '$tree' -type f -print0 | xargs -0 -P8 -n256 sha256sum"

"$harbrook" -fim_verify bench | sed -n 's/^.* \(\/.*\)$/\1/p' | sort -u > "$work/found.txt"
sort -u "$work/planted.txt" > "$work/planted.sorted"
if diff -q "$work/found.txt" "$work/planted.sorted" >/dev/null; then
    echo "changed files: harbrook finds exactly the planted ones"
else
    echo "changed files differ from the planted ones:"; diff "$work/found.txt" "$work/planted.sorted" | head
fi

echo "== hash signatures"
"$harbrook" -hash -dir "$tree" | awk -v root="$tree/" '$1 ~ /^[0-9]+$/ && index($0, root) { i = index($0, root); print tolower($2) "  " substr($0, i) }' | sort > "$work/hash.txt"
find "$tree" -type f -print0 | xargs -0 -n256 sha256sum | sort > "$work/sha256sum.txt"
if diff -q "$work/hash.txt" "$work/sha256sum.txt" >/dev/null; then
    echo "digests: harbrook -hash equals sha256sum line for line ($(wc -l < "$work/hash.txt") files)"
else
    echo "digests differ from sha256sum:"; diff "$work/hash.txt" "$work/sha256sum.txt" | head
fi
drop; printf "%-28s" "harbrook -hash";              measure "$harbrook" -hash -dir "$tree" -no_results
drop; printf "%-28s" "sha256sum (one process)";     measure sh -c "find '$tree' -type f -print0 | xargs -0 sha256sum"
drop; printf "%-28s" "rhash -r --sha256";           measure rhash -r --sha256 "$tree"
drop; printf "%-28s" "floor (xargs -P8 sha256sum)"; measure sh -c "find '$tree' -type f -print0 | xargs -0 -P8 -n256 sha256sum"
