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
