#!/usr/bin/env bash
# Configures and builds one tree. Usage: scripts/build.sh <build-dir> [extra cmake options...]
# It says what it builds; away from a terminal (a log) the build's progress
# lines are left out, so that what remains is the compilers' own output.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/release}; shift || true
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
start=$SECONDS
echo "Building $dir ..."
quiet=()
[ -t 1 ] || quiet=(-- --quiet)
cmake --build "$dir" -j "$(nproc)" "${quiet[@]}"
echo "Built $dir ($((SECONDS - start)) s)."
