#!/usr/bin/env bash
# Runs one shard of a test program (the program and its arguments). Now and
# then LeakSanitizer's own stop-the-world tracer crashes at a program's exit
# ("Tracer caught signal 11"), after every case passed and before a single
# leak was looked at: a fault of the sanitizer's runtime under load, not of
# the program. Such a run, and only such a run, is made once more; a failed
# case, a leak report or a second crash fails the shard as any failure does.
set -uo pipefail
log=$(mktemp "${TMPDIR:-/tmp}/hbk_shard.XXXXXX")
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] && grep -q '^Tracer caught signal' "$log" &&
    grep -q 'LeakSanitizer has encountered a fatal error' "$log" &&
    ! grep -q '\[  FAILED  \]' "$log" && ! grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$log"; then
    echo "LeakSanitizer's tracer crashed at the exit, after every case had passed: the shard runs once more."
    "$@"
    exit $?
fi
exit "$status"
