#!/bin/bash
# Load of the server's agents: 100 clients log in at once over TLS on
# loopback, start 5 tasks each (500 disk space analyses of a small tree) and
# follow every task to its final state. Runs the test of the server's test
# program at full size and prints its wall time.
#   bash bench/server_load.sh [BUILD_DIR]   (default $HBK_BUILD, else build/release)
set -euo pipefail
build=${1:-${HBK_BUILD:-build/release}}
program="$build/bin/test_hbkserver"
[ -x "$program" ] || { echo "No $program: build the tests first." >&2; exit 1; }
start=$(date +%s.%N)
HBK_LOAD_TASKS_EACH=5 "$program" --gtest_filter='AgentTasksTest.ManyClientsStartAndFollowTasksToTheirEnd' |
    grep -E '^\[ +(OK|FAILED) +\]'
end=$(date +%s.%N)
echo "100 clients, 500 tasks: $(echo "$end - $start" | bc) s"
