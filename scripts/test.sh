#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test tree and runs every test.
# Each step's CPU time goes to build/test/cost-steps.txt; scripts/cost-table.sh
# prints it beside the build's and the test shards' own times.
# HBK_STRESS=1: the stress mode (docs/build-and-test.md). The tests run while
# a busy loop on every core loads the machine as other work would, and the
# entries that start a server of their own (CTest label "server") run three
# times over, stopping at the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
stress=${HBK_STRESS:-0}
load=()
stop_load() {
  if ((${#load[@]})); then
    kill "${load[@]}" 2>/dev/null || true
    wait "${load[@]}" 2>/dev/null || true
    load=()
  fi
}
# What the whole run cost in CPU time (every process it waited for), the
# figure the test run's budget is kept in (README, "Build and test costs");
# in the stress mode it includes the load's busy loops.
# (times must run in this shell: in a pipeline it would report a subshell.)
trap 'stop_load; echo "CPU time of the test run (user sys; the script, then every process it waited for):"; times' EXIT
tree=build/test
mkdir -p "$tree"
steps=$tree/cost-steps.txt
: >"$steps"
# step NAME COMMAND...: runs the command and appends "NAME user sys wall"
# (seconds) to the steps file: the difference of the shell's children times
# before and after. (times writes to a file: in a pipeline or in $(...) it
# would report a subshell.)
step() {
  local name=$1 start=$SECONDS rc=0
  shift
  times >"$tree/.times0"
  "$@" || rc=$?
  times >"$tree/.times1"
  awk -v n="$name" -v w=$((SECONDS - start)) 'FNR == 2 { for (i = 1; i <= 2; i++) {
      split($i, p, /[ms]/); t[FILENAME == ARGV[1], i] = p[1] * 60 + p[2] } }
    END { printf "%s %.1f %.1f %d\n", n, t[0, 1] - t[1, 1], t[0, 2] - t[1, 2], w }' \
    "$tree/.times0" "$tree/.times1" >>"$steps"
  return "$rc"
}
# clang for the test trees (below), beside what the whole project needs, and
# its symbolizer: the sanitizers' reports name functions and lines with it, and
# a leak report is matched against the suppressions through it; gdb, for the
# stacks of a shard that is stuck (tests/support/run_test_shard.sh).
step install bash scripts/deps.sh clang-14 libclang-rt-14-dev llvm-14 gdb
export PATH=$PATH:/usr/lib/llvm-14/bin
# The compiler cache pays off from the second build of the same sources on.
# Filling an empty one (a fresh CI machine) costs more than the build itself:
# every miss preprocesses its file apart from the precompiled header, then
# compiles and stores it. Such a first build goes without it.
if [ "$(ccache --print-stats 2>/dev/null | awk '$1 == "files_in_cache" { print $2 }')" = 0 ]; then
  export CCACHE_DISABLE=1
fi
# The test trees are built with clang++: under the sanitizers it compiles the
# same sources in about 40% less CPU time than g++ (docs/build-and-test.md).
# The programs themselves build with the system's c++ (README); the sources
# are kept warning-free under both.
compilers=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14)
# A tree configured before with another compiler starts afresh: CMake would
# drop its cache itself, and with it the options given here.
other_compiler_afresh() {
  local cache=$1/CMakeCache.txt
  if [ -f "$cache" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-14$' "$cache"; then
    rm -f "$cache"
  fi
}
other_compiler_afresh "$tree"
# The benchmark programs of bench/ are built too (not run): a change of an
# engine's interface that leaves one behind fails here, not in the next
# benchmark session.
step configure cmake -S . -B "$tree" -G Ninja "${compilers[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DHBK_SANITIZE=ON -DHBK_BUILD_TESTS=ON -DHBK_BUILD_BENCH=ON -DHBK_UNITY=ON >/dev/null
step build cmake --build "$tree" -j "$(nproc)"
# A small quarantine: freed blocks are reused sooner, so a long test process
# touches (and the kernel zeroes) fewer new pages of heap and shadow memory.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=16
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export HBK_COST_STEPS=$PWD/$steps
# The ThreadSanitizer tree: a second, small one that builds only the tests
# where threads meet (the primitives made on the futex, the queues, the file
# scanner, the task manager; tests/CMakeLists.txt, test_tsan) and the
# libraries they link.
tsan=build/tsan
other_compiler_afresh "$tsan"
step tsan-configure cmake -S . -B "$tsan" -G Ninja "${compilers[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DHBK_TSAN=ON -DHBK_BUILD_TESTS=ON -DHBK_UNITY=ON >/dev/null
step tsan-build cmake --build "$tsan" -j "$(nproc)" -t test_tsan
# The table is printed whether the tests pass or not, then their status returned.
status=0
if [ "$stress" = 1 ]; then
  # HBK_STRESS_LOOPS: how many (a core each by default; runs side by side
  # share the machine's cores out among them).
  loops=${HBK_STRESS_LOOPS:-$(nproc)}
  echo "Stress mode: $loops busy loops beside the tests; the server entries run three times over"
  for _ in $(seq "$loops"); do
    bash -c 'while :; do :; done' &
    load+=($!)
  done
  step tests bash scripts/with-postgres.sh ctest --test-dir "$tree" --output-on-failure -j "$(nproc)" -LE server \
    || status=$?
  step tests-server bash scripts/with-postgres.sh ctest --test-dir "$tree" --output-on-failure -j "$(nproc)" \
    -L server --repeat until-fail:3 || status=$?
else
  step tests bash scripts/with-postgres.sh ctest --test-dir "$tree" --output-on-failure -j "$(nproc)" || status=$?
fi
# Through the same PostgreSQL: the size manager's report actions store on
# both embedded and server databases.
step tsan-tests bash scripts/with-postgres.sh ctest --test-dir "$tsan" --output-on-failure || status=$?
stop_load
bash scripts/cost-table.sh "$tree" || true
exit "$status"
