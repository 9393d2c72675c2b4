# Shared by the benchmark scripts (sourced).

# Wall seconds of one command, its output dropped.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" > /dev/null
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", b - a }'
}

# "WALL CPU" seconds of one command (CPU = user + system of it and its
# children), its output dropped. Needs GNU time (/usr/bin/time).
wall_cpu() {
    local out
    out=$(mktemp "${TMPDIR:-/tmp}/hbk_time.XXXXXX")
    /usr/bin/time -o "$out" -f "%e %U %S" "$@" > /dev/null 2>&1 || true
    awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' "$out"
    rm -f "$out"
}

# The "loaded" machine: N CPU-bound processes (busy shell loops) beside the
# benchmark, at normal priority. start_load N; stop_load ends exactly them.
HBK_LOAD_PIDS=()
start_load() {
    local i
    for ((i = 0; i < $1; i++)); do
        sh -c 'while :; do :; done' &
        HBK_LOAD_PIDS+=($!)
    done
}
stop_load() {
    local pid
    for pid in "${HBK_LOAD_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    HBK_LOAD_PIDS=()
}

# "min median" of the numbers in a file, one a line.
min_median() {
    sort -g "$1" | awk '{v[NR]=$1} END {if (NR == 0) {print "0 0"; exit}
        m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "%.3f %.3f\n", v[1], m}'
}

# The ratio a / b with two decimals, "-" when b is 0.
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN{ if (b > 0) printf "%.2f", a / b; else printf "-" }'
}

# Cold-cache rounds drop the page, dentry and inode caches before each run;
# only root may. can_drop_caches says whether this process can.
can_drop_caches() {
    [ -w /proc/sys/vm/drop_caches ]
}
drop_caches() {
    sync
    echo 3 > /proc/sys/vm/drop_caches
}

# The build tree the benchmarks time: HBK_BUILD, by default build/release
# (the release tree scripts/run.sh makes; a relative path is taken from the
# checkout). Nothing is built here: the benchmark programs are in the tree
# when it was configured with -DHBK_BUILD_BENCH=ON, which
# "HBK_BUILD_BENCH=ON bash scripts/run.sh" does. Sets HBK_BUILD_DIR (absolute).
hbk_build_dir() {
    local dir=${HBK_BUILD:-build/release}
    [ -d "$dir" ] || { echo "no build tree $dir: make it with: HBK_BUILD_BENCH=ON bash scripts/run.sh (or set HBK_BUILD)" >&2; exit 1; }
    HBK_BUILD_DIR=$(realpath "$dir")
}

# The absolute path of program NAME (harbrook, bench_size, dup_floor ...) of
# that tree; exits with a plain message when the tree has none.
#   bench_program NAME
bench_program() {
    hbk_build_dir
    local found=$HBK_BUILD_DIR/bin/$1
    [ -x "$found" ] || found=$(find "$HBK_BUILD_DIR" -name "$1" -type f -perm -u+x 2>/dev/null | head -1)
    if [ -z "$found" ]; then
        echo "no $1 in $HBK_BUILD_DIR/bin: build the benchmark programs with" \
            "HBK_BUILD_BENCH=ON bash scripts/run.sh (or cmake --build $HBK_BUILD_DIR --target $1" \
            "in a tree configured with -DHBK_BUILD_BENCH=ON)" >&2
        exit 1
    fi
    echo "$found"
}

# The harbrook of that tree, the other programs named checked first so that
# a run refuses before it generates anything. Sets HARBROOK.
#   build_harbrook [more programs]
build_harbrook() {
    local program
    HARBROOK=$(bench_program harbrook) || exit 1
    for program in "$@"; do
        bench_program "$program" >/dev/null || exit 1
    done
}

# The harbrook of build_harbrook (or the one HARBROOK names already), its
# configuration, state and home kept under DIR so that a benchmark neither
# reads nor changes the user's. Sets HARBROOK.
#   use_harbrook DIR [more targets]
use_harbrook() {
    local dir=$1
    shift
    if [ -z "${HARBROOK:-}" ] || [ $# -gt 0 ]; then
        build_harbrook "$@"
    fi
    export XDG_CONFIG_HOME=$dir/config HOME=$dir/home HARBROOK_STATE_DIR=$dir/state HARBROOK_CONF_DIR=$dir/conf
    mkdir -p "$XDG_CONFIG_HOME" "$HOME" "$HARBROOK_STATE_DIR" "$HARBROOK_CONF_DIR"
}

# Installs Debian's PACKAGE where there is no command NAME.
#   need_command NAME PACKAGE
need_command() {
    if ! command -v "$1" > /dev/null; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$2" > /dev/null
    fi
}

# The directory a benchmark works in, in WORK: DIR (made where missing, kept
# at the exit and said so: "WHAT kept under DIR") or, where DIR is empty, a
# new temporary one named after PREFIX, removed at the exit. The loops of
# start_load end at the exit either way.
#   work_dir DIR PREFIX WHAT
work_dir() {
    if [ -n "$1" ]; then
        mkdir -p "$1"
        work=$(cd "$1" && pwd)
        trap "stop_load; echo \"$3 kept under \$work\"" EXIT
    else
        work=$(mktemp -d "${TMPDIR:-/tmp}/$2.XXXXXX")
        trap 'stop_load; rm -rf "$work"' EXIT
    fi
}

# The command line of harbrook PROGRAM with a configuration and data
# directory of its own, DIR/env-NAME (made here), for a build beside others.
#   harbrook_env DIR NAME PROGRAM
harbrook_env() {
    local home=$1/env-$2
    mkdir -p "$home/config" "$home/home" "$home/state" "$home/conf"
    echo "env XDG_CONFIG_HOME=$home/config HOME=$home/home HARBROOK_STATE_DIR=$home/state HARBROOK_CONF_DIR=$home/conf $3"
}

# The figures of a harbrook summary: "FILES SPACE" from its "Total Files"
# and "Total Space" lines (the space as printed, blanks dropped: "476.74MB").
harbrook_totals() {
    awk -F' - ' '/^Total Files +- / && f == "" {f = $2; gsub(/[^0-9]/, "", f)}
                 /^Total Space +- / && s == "" {s = $2; gsub(/ /, "", s)}
                 END {print f, s}' "$1"
}

# One line on the machine the figures come from: processors, load average,
# and whether the scheduler shares the processors per session (autogroup:
# on a machine busy with other sessions, a benchmark's threads together get
# about one session's share, however many of them there are).
machine_note() {
    local autogroup=off
    [ "$(cat /proc/sys/kernel/sched_autogroup_enabled 2>/dev/null)" = 1 ] && autogroup=on
    echo "machine: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg), scheduler autogroup $autogroup"
}

# The CPU milliseconds (user + system) of starting harbrook: "-help" and an
# analysis of an empty directory, median and minimum of N runs each (20 by
# default), printed as a table. perf is not needed: GNU time's figures in
# hundredths of a second are summed over batches of 10 runs.
startup_table() {
    local runs=${1:-20} empty what i batch out
    empty=$(mktemp -d "${TMPDIR:-/tmp}/hbk_empty.XXXXXX")
    out=$(mktemp "${TMPDIR:-/tmp}/hbk_startup.XXXXXX")
    echo "start-up, CPU ms per run (user + system), $runs runs in batches of 10; $(machine_note | sed 's/^machine: //')"
    printf "  %-34s %10s %10s %10s\n" command "min ms" "median ms" "goal ms"
    for what in help empty; do
        : > "$out.$what"
        for ((batch = 0; batch < (runs + 9) / 10; batch++)); do
            if [ "$what" = help ]; then
                /usr/bin/time -o "$out" -f "%U %S" sh -c 'for i in 1 2 3 4 5 6 7 8 9 10; do "$0" -help >/dev/null; done' "$HARBROOK"
            else
                /usr/bin/time -o "$out" -f "%U %S" sh -c 'for i in 1 2 3 4 5 6 7 8 9 10; do "$0" -analyze -dir "$1" -no_progress >/dev/null; done' "$HARBROOK" "$empty"
            fi
            awk '{ printf "%.1f\n", ($1 + $2) * 100 }' "$out" >> "$out.$what"
        done
        read -r i batch <<< "$(min_median "$out.$what")"
        printf "  %-34s %10s %10s %10s\n" "$([ "$what" = help ] && echo "harbrook -help" || echo "harbrook -analyze (empty directory)")" "$i" "$batch" 20
    done
    rm -rf "$empty" "$out" "$out.help" "$out.empty"
}
