#!/usr/bin/env bash
# The report writers of the change monitor, the hash signatures and the
# synchronization plan under volume, each beside a peer that writes the same
# content, with the outputs checked first:
#
# - a change monitor report of C changes (100,000 by default) written as
#   CSV, text, HTML, XML, XLSX and PDF and as the summary (HTML, XLSX);
#   beside Python's csv module writing the same rows and openpyxl's
#   write-only workbook writing the same cells. The CSV is read back with
#   Python's csv module and the XML and HTML parsed with xmllint first.
# - the hash "Test" list of F files (20,000 by default) beside sha256sum
#   through xargs -P8 and sort: the two lists must be equal.
# - the plan of a synchronization of the same tree into an empty directory
#   as CSV, text and HTML beside rsync -a --dry-run -i: both name the same
#   number of files.
#
#   bash bench/run_exports.sh [--changes C] [--files F] [--keep]
# HBK_BUILD names the build tree (build/release by default; nothing is
# built); BENCH_EXPORTS names a bench_exports program built elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."

changes=100000
files=20000
keep=0
while [ $# -gt 0 ]; do
    case $1 in
    --changes) changes=$2; shift 2 ;;
    --files) files=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

# Debian's Python, where python3-openpyxl installs.
py=/usr/bin/python3
missing=()
command -v rsync >/dev/null || missing+=(rsync)
command -v xmllint >/dev/null || missing+=(libxml2-utils)
/usr/bin/python3 -c 'import openpyxl' 2>/dev/null || missing+=(python3-openpyxl)
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# BENCH_EXPORTS names a bench_exports built elsewhere.
bench=${BENCH_EXPORTS:-}
if [ -z "$bench" ]; then
    source bench/common.sh
    bench=$(bench_program bench_exports)
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/hbk_exports.XXXXXX")
cleanup() { if [ "$keep" = 1 ]; then echo "kept under $work"; else rm -rf "$work"; fi; }
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config HOME=$work/home
mkdir -p "$HOME" "$work/m"

seconds() { local start=$1; echo "$(date +%s.%N) - $start" | bc; }

echo "== change monitor report, $changes changes"
"$bench" monitor "$changes" "$work/m" | tee "$work/m/times.txt"
# The outputs first: every change a CSV row, both documents parse.
"$py" - "$work/m/m.csv" "$changes" <<'PY'
import csv, sys
rows = [r for r in csv.reader(open(sys.argv[1], newline='', encoding='utf-8-sig'), strict=True) if r]
changes = [r for r in rows if len(r) == 6]
assert len(changes) == int(sys.argv[2]), (len(changes), sys.argv[2])
assert any(r[5].endswith('"b" <c> & d_0.txt') for r in changes)
print("csv: %d change rows read back" % len(changes))
PY
xmllint --noout --stream "$work/m/m.xml"
echo "xml: $(grep -c '<change>' "$work/m/m.xml") changes, well-formed"
xmllint --html --noout "$work/m/m.html" 2>&1 | head -3
start=$(date +%s.%N)
"$py" - "$work/m/peer.csv" "$changes" <<'PY'
import csv, sys, time
n = int(sys.argv[2])
owners = ["alice", "bob, <admin>", "carol"]
types = ["Created", "Deleted", "Modified", "Renamed", "Renamed To"]
with open(sys.argv[1], "w", newline="", encoding="utf-8") as f:
    w = csv.writer(f)
    base = time.time()
    for i in range(n):
        name = ("a, \"b\" <c> & d_%d.txt" if i % 7 == 0 else "file_%d.dat") % i
        t = time.localtime(base + i)
        w.writerow([time.strftime("%Y/%m/%d", t), time.strftime("%H:%M:%S", t), types[i % 5], "%d Bytes" % (1000 + i),
                    owners[i % 3], "/srv/data/d%03d/%s" % (i % 500, name)])
PY
echo "peer csv (python csv module) $(seconds "$start")"
start=$(date +%s.%N)
"$py" - "$work/m/peer.xlsx" "$changes" <<'PY'
import datetime, sys, openpyxl
n = int(sys.argv[2])
wb = openpyxl.Workbook(write_only=True)
ws = wb.create_sheet("Changes")
now = datetime.datetime.now()
for i in range(n):
    name = ("a, \"b\" <c> & d_%d.txt" if i % 7 == 0 else "file_%d.dat") % i
    ws.append([now, "/srv/data/d%03d/%s" % (i % 500, name), "Created", 1000 + i, "alice"])
wb.save(sys.argv[1])
PY
echo "peer xlsx (openpyxl write-only) $(seconds "$start")"

echo "== hash signatures, $files files"
"$py" - "$work/tree" "$files" <<'PY'
import os, sys
root, n = sys.argv[1], int(sys.argv[2])
for i in range(n):
    d = os.path.join(root, "d%02d" % (i % 50))
    os.makedirs(d, exist_ok=True)
    name = "f_%d, <x> & y.txt" % i if i % 9 == 0 else "f_%d.bin" % i
    with open(os.path.join(d, name), "wb") as f:
        f.write(os.urandom(512 + (i % 4096)))
PY
"$bench" hash "$work/tree" "$work/test.txt"
start=$(date +%s.%N)
(cd "$work/tree" && find . -type f -print0 | xargs -0 -P8 -n 256 sha256sum | cut -c1-64 | tr a-f A-F |
    LC_ALL=C sort > "$work/peer_test.txt")
echo "peer test list (sha256sum -P8 | sort) $(seconds "$start")"
if cmp -s "$work/test.txt" "$work/peer_test.txt"; then
    echo "test lists equal: $(wc -l < "$work/test.txt") signatures"
else
    echo "TEST LISTS DIFFER"; exit 1
fi

echo "== synchronization plan of the tree into an empty directory"
mkdir -p "$work/dest"
"$bench" sync "$work/tree" "$work/dest" "$work" | tee "$work/sync_times.txt"
start=$(date +%s.%N)
rsync -a --dry-run -i "$work/tree/" "$work/dest/" > "$work/rsync.txt"
echo "peer plan (rsync -a --dry-run -i) $(seconds "$start")"
ours=$("$py" -c "
import csv, sys
print(sum(1 for r in csv.reader(open(sys.argv[1], newline='', encoding='utf-8-sig')) if r and r[0] == 'Copy'))
" "$work/p.csv")
theirs=$(grep -c '^>f' "$work/rsync.txt")
if [ "$ours" = "$theirs" ]; then echo "plans copy the same $ours files"; else echo "PLANS DIFFER: $ours $theirs"; exit 1; fi
