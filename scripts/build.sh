#!/usr/bin/env bash
# Configures and builds one tree. Usage: scripts/build.sh <build-dir> [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/release}; shift || true
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
