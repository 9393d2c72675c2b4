#!/usr/bin/env bash
# Installs what is missing, builds the release tree and runs the main job:
# the command-line utility's disk space analysis of a directory (the first
# argument, else the current directory). It prints the summary and saves an
# HTML report with the owners of the files, whose path it prints, and stores
# the report in the SQLite report database.
#
# Embedded defaults: no product configuration needs to be installed; the
# report files and the state (the SQLite report database) go under
# $HARBROOK_STATE_DIR, by default build/state in the repository.
set -euo pipefail
target=$(realpath -m -- "${1:-$PWD}")
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# HBK_BUILD_BENCH=ON builds the benchmark programs of bench/ in the same tree.
bench=()
[ -z "${HBK_BUILD_BENCH:-}" ] || bench=("-DHBK_BUILD_BENCH=$HBK_BUILD_BENCH")
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHBK_BUILD_TESTS=OFF "${bench[@]}"
export HARBROOK_STATE_DIR=${HARBROOK_STATE_DIR:-$PWD/build/state}
reports="$HARBROOK_STATE_DIR/reports"
mkdir -p -m 0700 "$HARBROOK_STATE_DIR" "$reports"
exec build/release/bin/harbrook -analyze -dir "$target" -show_users -save_html_report "$reports" -save_to_database
