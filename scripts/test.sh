#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test tree and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# What the whole run cost in CPU time (every process it waited for), the
# figure the test run's budget is kept in (README, "Build and test costs").
# (times must run in this shell: in a pipeline it would report a subshell.)
trap 'echo "CPU time of the test run (user sys; the script, then every process it waited for):"; times' EXIT
bash scripts/deps.sh
bash scripts/build.sh build/test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DHBK_SANITIZE=ON -DHBK_BUILD_TESTS=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
bash scripts/with-postgres.sh ctest --test-dir build/test --output-on-failure -j "$(nproc)"
