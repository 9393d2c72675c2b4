#!/usr/bin/env bash
# Compares the reports two harbrook builds write, to show that a change kept
# them byte-identical. Builds nothing.
#
# Usage:
#   bash bench/compare_reports.sh NEW_HARBROOK OLD_HARBROOK
#       runs the fixed set of commands with both programs and compares
#   bash bench/compare_reports.sh --save HARBROOK DIR
#       runs the fixed set with one program and keeps its outputs in DIR
#   bash bench/compare_reports.sh NEW_HARBROOK DIR
#       runs the fixed set with one program and compares with a saved DIR
#
# The fixed set: -analyze, -duplicates, -search (rules of an XML file) and
# -classify over one generated tree (fixed names, contents and times, an
# excluded directory and a name with blanks and double quotes), each writing
# every report format (html, text, csv, xml, pdf, xlsx, json for classify)
# and the native .qrp file, and storing the report in a fresh SQLite report
# database; the console output is compared too. Before comparing, the parts
# that differ between two runs are masked: dates, times, durations, speeds,
# report ids and the host. PDFs are compared through
# pdftotext, XLSX workbooks and .zip files through their unpacked files, the
# .qrp files through their printable strings, the database through sqlite3's
# dump of its tables. Exit code 0 when everything is identical, 1 when
# something differs (a unified diff of each differing file is printed), 2 on
# a usage error. Needs pdftotext, unzip and sqlite3.
#
# HBK_COMPARE_KEEP=1 keeps the working directory (its path is printed).
set -euo pipefail

usage() {
    sed -n '4,11p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

save_dir=
if [[ ${1:-} == --save ]]; then
    [[ $# -eq 3 ]] || usage
    new=$(realpath -- "$2"); save_dir=$(realpath -m -- "$3"); old=
else
    [[ $# -eq 2 ]] || usage
    new=$(realpath -- "$1"); old=$(realpath -- "$2")
fi
[[ -x $new ]] || { echo "not a program: $new" >&2; exit 2; }
for tool in pdftotext unzip sqlite3; do
    command -v "$tool" > /dev/null || { echo "$tool is needed" >&2; exit 2; }
done

# The reports show the paths, and some orders follow them, so every run uses
# the same working directory; a lock keeps two runs on one machine apart.
exec 9> /tmp/hbkcmp.lock
flock 9
work=/tmp/hbkcmp.WORKDIR0
rm -rf "$work"; mkdir -p "$work"
cleanup() {
    if [[ ${HBK_COMPARE_KEEP:-0} == 1 ]]; then echo "kept $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT
tree=$work/tree
stamp=202612010930.15

# The fixed tree. Times are set last (directories after their contents).
make_tree() {
    rm -rf "$tree"
    mkdir -p "$tree"/{docs,media/photos,media/music,src/lib,backup,"my docs",skip/inner}
    local i
    for i in 1 2 3 4 5 6 7 8; do
        printf 'document %d\n%s\n' "$i" "$(printf 'line %d of text\n' $(seq 1 $((i * 40))))" > "$tree/docs/report$i.txt"
    done
    for i in 1 2 3; do
        head -c $((i * 5000)) /dev/zero | tr '\0' "$i" > "$tree/media/photos/img$i.jpg"
        cp "$tree/media/photos/img$i.jpg" "$tree/backup/img$i copy.jpg"
    done
    cp "$tree/docs/report3.txt" "$tree/backup/report3.txt"
    cp "$tree/docs/report3.txt" "$tree/my docs/report3 (old).txt"
    for i in 1 2 3 4; do
        head -c $((i * 12000)) /dev/zero | tr '\0' "m" > "$tree/media/music/track$i.mp3"
    done
    printf 'int main() { return 0; }\n' > "$tree/src/main.cpp"
    printf '#pragma once\n' > "$tree/src/lib/util.h"
    printf 'void f() {}\n' > "$tree/src/lib/util.cpp"
    printf 'quoted "name" with blanks\n' > "$tree/my docs/a \"quoted\" file.log"
    printf 'big log\n%.0s' $(seq 1 2000) > "$tree/my docs/server.log"
    : > "$tree/docs/empty.dat"
    cp "$tree/docs/report1.txt" "$tree/skip/inner/report1.txt"
    printf 'excluded\n' > "$tree/skip/excluded.log"
    find "$tree" -depth -exec touch -h -t "$stamp" {} +
}

cat > "$work/rules.xml" <<'EOF'
<rules logic="OR">
    <name op="WILDCARD">*.log</name>
    <size op="GT">KBytes(20)</size>
</rules>
EOF

# Runs the fixed set with one program; outputs go to $1.
run_set() {
    local program=$1 out=$2 cmd
    mkdir -p "$out"
    for cmd in analyze duplicates search classify; do
        local home=$work/home
        rm -rf "$home"; mkdir -p "$home/config" "$home/state" "$home/conf"
        make_tree
        local dir=$out/$cmd
        mkdir -p "$dir"
        local args=(-"$cmd")
        [[ $cmd == search ]] && args+=(-rules "$work/rules.xml")
        args+=(-dir "$tree" -exclude_dir "$tree/skip" -quiet -no_progress
               -title "Compared run" -label "fixed label" -host cmphost
               -save_html_report "$dir/report.html" -save_text_report "$dir/report.txt"
               -save_csv_report "$dir/report.csv" -save_xml_report "$dir/report.xml"
               -save_pdf_report "$dir/report.pdf" -save_xlsx_report "$dir/report.xlsx"
               -save_report "$dir/report.qrp" -save_to_database)
        [[ $cmd == classify ]] && args+=(-save_json_report "$dir/report.json")
        # One scanner and one worker: the order of the results is then fixed.
        args+=(-scanners 1)
        [[ $cmd != analyze ]] && args+=(-streams 1)
        local rc=0
        (cd "$home" && env HOME="$home" XDG_CONFIG_HOME="$home/config" \
            HARBROOK_STATE_DIR="$home/state" HARBROOK_CONF_DIR="$home/conf" \
            "$program" "${args[@]}" > "$dir/console.txt" 2>&1) || rc=$?
        echo "exit code $rc" >> "$dir/console.txt"
        if [[ -f $home/state/harbrook_reports.db ]]; then
            sqlite3 "$home/state/harbrook_reports.db" .dump > "$dir/database.sql"
        fi
    done
}

# Turns the raw outputs of $1 into comparable text files in $2.
normalize() {
    local raw=$1 norm=$2 file rel
    mkdir -p "$norm"
    (cd "$raw" && find . -type f | sort) | while read -r rel; do
        rel=${rel#./}
        file=$raw/$rel
        mkdir -p "$norm/$(dirname "$rel")"
        case $rel in
            *.pdf) # Runs of blanks shrink to one: the width of a masked date moves the rest of its line.
                pdftotext -layout "$file" - 2> /dev/null | tr -s ' ' | mask > "$norm/$rel.txt" ;;
            *.xlsx|*.zip)
                local unz=$work/unz; rm -rf "$unz"; mkdir -p "$unz"
                unzip -q -o "$file" -d "$unz"
                local part
                (cd "$unz" && find . -type f | sort) | while read -r part; do
                    echo "== ${part#./}"
                    # One element per line, so that a difference shows where it is.
                    sed 's/></>\n</g' "$unz/$part" | mask
                done > "$norm/$rel.txt" ;;
            *.qrp) strings -n 3 "$file" | mask > "$norm/$rel.txt" ;;
            *) mask < "$file" > "$norm/$rel" ;;
        esac
    done
}

# Masks what differs between two runs of one program. Times of today (the
# change times of the generated tree, the run's own times) are written as
# dates, as Windows file times (100 ns since 1601: masked by their leading
# digits) and as spreadsheet day numbers (days since 30 Dec 1899).
host=$(hostname)
now=$(date +%s)
filetime_now=$(( (now + 11644473600) * 10000000 ))
filetime_prefix="(${filetime_now:0:6}|$(( ${filetime_now:0:6} + 1 )))"
serial_today=$(( now / 86400 + 25569 ))
serial_days="($((serial_today - 1))|${serial_today}|$((serial_today + 1)))"
mask() {
    sed -E \
        -e "s/\b${filetime_prefix}[0-9]{12}\b/FILETIME/g" \
        -e "s/<v>${serial_days}(\.[0-9]+)?<\/v>/<v>SERIAL<\/v>/g" \
        -e "s/VALUES\(([0-9]+),'(AbsTime|StartTime|StopTime|ProcessTime|FilesPerSec|GlobalId)','[^']*'/VALUES(\1,'\2','MASKED'/g" \
        -e 's/\b[0-9a-f]{40}\b/GLOBALID/g' \
        -e 's/\b[0-9a-f]{6,}…[0-9a-f]{6,}\b/GLOBALID/g' \
        -e 's/\b(FilesPerSec|ProcessTime)=[0-9.]+/\1=MASKED/g' \
        -e 's#[0-9]+([.,][0-9]+)? *Files/Sec#SPEED#gI' \
        -e "s#${host}#HOST#g" \
        -e 's/[0-9]{1,2}-(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)-[0-9]{4}/DATE/g' \
        -e 's/(Mon|Tue|Wed|Thu|Fri|Sat|Sun)[a-z]*,? +(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]* +[0-9]{1,2},? +[0-9]{4}/DATE/g' \
        -e 's/(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]* +[0-9]{1,2},? +[0-9]{4}/DATE/g' \
        -e 's/[0-9]{4}-[0-9]{2}-[0-9]{2}([T ][0-9]{2}:[0-9]{2}(:[0-9]{2}(\.[0-9]+)?)?(Z|[+-][0-9:]+)?)?/DATE/g' \
        -e 's#[0-9]{4}/[0-9]{1,2}/[0-9]{1,2}#DATE#g' \
        -e 's#[0-9]{1,2}/[0-9]{1,2}/[0-9]{2,4}#DATE#g' \
        -e 's/[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?(\.[0-9]+)?( ?[AP]M)?/TIME/g' \
        -e 's/[0-9]+(\.[0-9]+)? *(ms|msec|sec|secs|seconds?|min|minutes?|hours?)\b/DURATION/g' \
        -e 's#[0-9]+([.,][0-9]+)? *(files|dirs|[KMGT]?B(ytes)?|bytes)/s(ec)?#SPEED#g' \
        -e 's/(Report ID|ReportId|report_id|Report Id)([^0-9]{0,8})[0-9]+/\1\2ID/gI'
}

# Both programs write to the same paths, which the reports show.
echo "running $new" >&2
run_set "$new" "$work/out"
if [[ -n $save_dir ]]; then
    rm -rf "$save_dir"; mkdir -p "$save_dir"
    normalize "$work/out" "$save_dir"
    echo "saved $(find "$save_dir" -type f | wc -l) files to $save_dir" >&2
    exit 0
fi
normalize "$work/out" "$work/new"
if [[ -d $old ]]; then
    reference=$old
else
    [[ -x $old ]] || { echo "not a program or directory: $old" >&2; exit 2; }
    echo "running $old" >&2
    rm -rf "$work/out"
    run_set "$old" "$work/out"
    normalize "$work/out" "$work/old"
    reference=$work/old
fi
if diff -ru "$reference" "$work/new"; then
    echo "identical: $(find "$work/new" -type f | wc -l) files" >&2
    exit 0
fi
echo "the outputs differ (reference: -, new: +)" >&2
exit 1
