#!/usr/bin/env bash
# Runs one shard of a test program (the program and its arguments). Now and
# then LeakSanitizer's own stop-the-world tracer crashes at a program's exit
# ("Tracer caught signal 11"), after every case passed and before a single
# leak was looked at: a fault of the sanitizer's runtime under load, not of
# the program. Such a run, and only such a run, is made once more; a failed
# case, a leak report or a second crash fails the shard as any failure does.
#
# A shard still running 45 s before its time-out ($HBK_SHARD_TIMEOUT seconds)
# is stuck somewhere: the stacks of its threads, and of the programs it
# started, are written to its output then (with gdb, where installed), so
# that the log names the case and the wait.
set -uo pipefail
log=$(mktemp "${TMPDIR:-/tmp}/hbk_shard.XXXXXX")
pipe=$log.out
trap 'rm -f "$log" "$pipe"' EXIT

# stacks PID: the threads' stacks of PID and of its children, once.
stacks() {
    local pid=$1 child
    command -v gdb >/dev/null || { echo "(gdb is not installed: no stacks)"; return; }
    for child in "$pid" $(pgrep -P "$pid"); do
        echo "=== the stacks of $(tr '\0' ' ' </proc/"$child"/cmdline 2>/dev/null | cut -c1-200) (pid $child)"
        timeout 60 gdb -p "$child" -batch -nx -ex "set pagination off" -ex "thread apply all bt" 2>&1 |
            grep -v '^\[New LWP\|^\[Thread debugging\|^Using host libthread_db'
    done
}

# run COMMAND...: runs it with its output to the log as well, and the
# watch for a stuck shard beside it; the command's status.
run() {
    rm -f "$pipe"
    mkfifo "$pipe"
    tee -a "$log" <"$pipe" &
    local tee=$!
    "$@" >"$pipe" 2>&1 &
    local pid=$! watch="" status
    if [ -n "${HBK_SHARD_TIMEOUT:-}" ] && [ "$HBK_SHARD_TIMEOUT" -gt 90 ]; then
        (
            sleep $((HBK_SHARD_TIMEOUT - 45))
            kill -0 "$pid" 2>/dev/null || exit 0
            echo "--- the shard still runs $((HBK_SHARD_TIMEOUT - 45)) s after it began: where it waits"
            stacks "$pid" 2>&1
        ) 2>/dev/null &
        watch=$!
    fi
    wait "$pid"
    status=$?
    [ -n "$watch" ] && { pkill -P "$watch" 2>/dev/null; kill "$watch" 2>/dev/null; wait "$watch" 2>/dev/null; }
    wait "$tee"
    return "$status"
}

run "$@"
status=$?
if [ "$status" -ne 0 ] && grep -q '^Tracer caught signal' "$log" &&
    grep -q 'LeakSanitizer has encountered a fatal error' "$log" &&
    ! grep -q '\[  FAILED  \]' "$log" && ! grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$log"; then
    echo "LeakSanitizer's tracer crashed at the exit, after every case had passed: the shard runs once more."
    : >"$log"
    run "$@"
    exit $?
fi
exit "$status"
