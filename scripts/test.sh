#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test tree and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# What the whole run cost in CPU time (every process it waited for), the
# figure the test run's budget is kept in (README, "Build and test costs").
# (times must run in this shell: in a pipeline it would report a subshell.)
trap 'echo "CPU time of the test run (user sys; the script, then every process it waited for):"; times' EXIT
bash scripts/deps.sh
# The compiler cache pays off from the second build of the same sources on.
# Filling an empty one (a fresh CI machine) costs more than the build itself:
# every miss preprocesses its file apart from the precompiled header, then
# compiles and stores it. Such a first build goes without it.
if [ "$(ccache --print-stats 2>/dev/null | awk '$1 == "files_in_cache" { print $2 }')" = 0 ]; then
  export CCACHE_DISABLE=1
fi
bash scripts/build.sh build/test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DHBK_SANITIZE=ON -DHBK_BUILD_TESTS=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
bash scripts/with-postgres.sh ctest --test-dir build/test --output-on-failure -j "$(nproc)"
