#!/usr/bin/env bash
# Installs what is missing, builds the release tree and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHBK_BUILD_TESTS=OFF
echo "Built the libraries in build/release/lib. The command-line utility and the server are not built yet."
