#!/usr/bin/env bash
# The statistics summaries (report mode 0) of the four operations, written
# from fixed saved reports in every summary format, for comparing two builds.
#
#   bench/compare_summaries.sh record <build-dir> <out-dir> [<earlier-out-dir>]
#       runs -analyze, -duplicates, -search and -classify of <build-dir>/bin/harbrook
#       over a generated tree into .qrp files (kept in <out-dir>/reports, made
#       only once; with <earlier-out-dir> its reports are used), then writes every summary with <build-dir>/bin/summary_dump
#       into <out-dir>/<operation>/ (PDF as pdftotext's text, XLSX as its
#       unzipped XML), the generation date and time stripped.
#   bench/compare_summaries.sh diff <out-dir-a> <out-dir-b>
#       compares two recordings; exit code 0 when they are identical.
#
# summary_dump is built with: cmake -S . -B <build-dir> -DHBK_BUILD_BENCH=ON &&
# cmake --build <build-dir> --target harbrook summary_dump
set -euo pipefail

strip_volatile() {
    # Generation date and time, durations and the tool's build date.
    sed -E -e 's/[0-9]{1,2}[-/ ][A-Z][a-z]{2}[-/ ][0-9]{4}( [0-9:]+( [AP]M)?)?/<DATE>/g' \
        -e 's/[0-9]{4}-[0-9]{2}-[0-9]{2}[T ][0-9:.]+Z?/<DATE>/g' \
        -e 's/[0-9]{1,2}\/[0-9]{1,2}\/[0-9]{4}( [0-9:]+( [AP]M)?)?/<DATE>/g' \
        -e 's/(<dcterms:(created|modified)[^>]*>)[^<]*/\1<DATE>/g' "$@"
}

record() {
    local build=$1 out=$2
    local tool="$build/bin/harbrook" dump="$build/bin/summary_dump"
    mkdir -p "$out"
    out=$(cd "$out" && pwd)
    local reports="$out/reports"
    if [ -n "${3:-}" ]; then
        reports="$(cd "$3" && pwd)/reports"
    fi
    if [ ! -d "$reports" ]; then
        mkdir -p "$reports" "$out/env/home" "$out/env/conf" "$out/env/state"
        local tree="$out/tree"
        mkdir -p "$tree/a" "$tree/b c" "$tree/img" "$tree/deep/x/y"
        for i in 1 2 3 4 5 6 7 8 9 10 11 12; do
            head -c $((i * 700)) /dev/zero | tr '\0' "$(printf '\\%03o' $((96 + i)))" > "$tree/a/file$i.txt"
            cp "$tree/a/file$i.txt" "$tree/b c/copy $i, \"q\".txt"
        done
        for ext in jpg png log csv md doc xls zip tar gz c h py sh; do
            head -c 1234 /dev/urandom > "$tree/img/pic.$ext"
            cp "$tree/img/pic.$ext" "$tree/deep/x/y/same.$ext"
        done
        printf '<rules logic="OR"><extension>txt</extension><size op="GT">Bytes(1000)</size></rules>' > "$out/rules.xml"
        touch -d '2025-01-02 03:04:05' "$tree"/a/* "$tree"/img/*
        export HOME="$out/env/home" XDG_CONFIG_HOME="$out/env/config" HARBROOK_STATE_DIR="$out/env/state" \
            HARBROOK_CONF_DIR="$out/env/conf"
        "$tool" -analyze -dir "$tree" -save_report "$reports/analyze.qrp" -no_results -show_users > /dev/null
        "$tool" -duplicates -dir "$tree" -save_report "$reports/dup.qrp" -no_results -show_users > /dev/null
        "$tool" -search -rules "$out/rules.xml" -dir "$tree" -save_report "$reports/search.qrp" -no_results \
            -show_users > /dev/null
        "$tool" -classify -dir "$tree" -save_report "$reports/classify.qrp" -no_results -show_users > /dev/null
    fi
    local kind
    for kind in dup search classify analyze; do
        local dir="$out/$kind"
        rm -rf "$dir" && mkdir -p "$dir/raw"
        "$dump" "$kind" "$reports/$kind.qrp" "$dir/raw" || echo "summary_dump $kind: some formats failed" >&2
        local f
        for f in "$dir"/raw/*; do
            local name
            name=$(basename "$f")
            case "$name" in
            *.pdf) pdftotext -layout "$f" - | strip_volatile > "$dir/$name.txt" ;;
            *.xlsx)
                mkdir -p "$dir/$name.d"
                (cd "$dir/$name.d" && unzip -qo "$f")
                find "$dir/$name.d" -name '*.xml' -print0 | while IFS= read -r -d '' x; do
                    strip_volatile -i "$x"
                done
                ;;
            *) strip_volatile "$f" > "$dir/$name" ;;
            esac
        done
        rm -rf "$dir/raw"
    done
}

case "${1:-}" in
record) record "$2" "$3" "${4:-}" ;;
diff) diff -r "$2" --exclude=raw --exclude=reports --exclude=tree --exclude=env --exclude=rules.xml "$3" ;;
*)
    echo "usage: $0 record <build-dir> <out-dir> [<earlier-out-dir>] | diff <out-dir-a> <out-dir-b>" >&2
    exit 2
    ;;
esac
