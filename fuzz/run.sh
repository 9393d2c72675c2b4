#!/usr/bin/env bash
# Builds one libFuzzer harness (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes for the given time:
#
#   bash fuzz/run.sh <target> <seconds>
#
# Targets: config_text, xml, cls_results, rules, net_message, sync_state (see fuzz/targets/). The saved
# reproducers under fuzz/corpus/<target>/ seed the run; new inputs collect in
# build/fuzz/corpus/<target>/, a failing input is written to
# build/fuzz/artifacts/<target>/. Save a failing input (small) under
# fuzz/corpus/<target>/ once its fault is mended: the tests replay every file
# there. HBK_FUZZ_JOBS sets the build's parallel jobs (default 3).
set -euo pipefail

targets="config_text xml cls_results rules net_message sync_state"
target=${1:-}
seconds=${2:-}
if [[ -z $target || ! " $targets " =~ " $target " || ! $seconds =~ ^[0-9]+$ ]]; then
  echo "usage: bash fuzz/run.sh <target> <seconds>   (targets: $targets)" >&2
  exit 2
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# With clang and its fuzzer runtime, from Debian.
bash "$root/scripts/deps.sh" clang-14 libclang-rt-14-dev

build="$root/build/fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHBK_SANITIZE=ON -DHBK_BUILD_TESTS=OFF -DHBK_BUILD_FUZZ=ON >/dev/null
ninja -C "$build" -j"${HBK_FUZZ_JOBS:-3}" "fuzz_$target"

corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target"
seeds="$root/fuzz/corpus/$target"
mkdir -p "$corpus" "$artifacts" "$seeds"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build"
exec "$build/bin/fuzz_$target" -max_total_time="$seconds" -max_len=262144 -timeout=20 -rss_limit_mb=4096 \
  -artifact_prefix="$artifacts/" "$corpus" "$seeds"
