#!/usr/bin/env bash
# Prints where a test run's time went, step by step, from what the run left in
# its build tree:
#   cost-steps.txt   CPU seconds (user, system) and wall seconds of each step of
#                    scripts/test.sh (install, configure, build, tests) and of
#                    the PostgreSQL cluster's set-up;
#   .ninja_log       each build step's wall time (ninja's last run);
#   Testing/Temporary/CTestCostData.txt  each test shard's wall time.
# The build's CPU time is shared out among its parts (a target's compiles,
# precompiled header, link) in proportion to their wall times.
# Usage: scripts/cost-table.sh [build-dir]   (default build/test)
set -euo pipefail
tree=${1:-build/test}
steps=$tree/cost-steps.txt
build_cpu=0
if [[ -s $steps ]]; then
  echo "Steps (seconds; CPU = user + system):"
  awk '{ printf "  %-16s user %8.1f  sys %7.1f  CPU %8.1f  wall %6d\n", $1, $2, $3, $2 + $3, $4
         if ($1 != "postgres") { u += $2; s += $3 } }
       END { printf "  %-16s user %8.1f  sys %7.1f  CPU %8.1f  (%.1f CPU-minutes)\n", "total", u, s, u + s, (u + s) / 60 }' "$steps"
  build_cpu=$(awk '$1 == "build" { print $2 + $3 }' "$steps")
fi
if [[ -s $tree/.ninja_log ]]; then
  echo "Build, ninja's last run (wall seconds summed over steps; est. CPU = the build's CPU shared out by wall):"
  # Steps are logged as they end; an end time lower than the one before
  # starts a new run. One entry per command (a command with several outputs
  # is logged once per output).
  awk -v cpu="$build_cpu" '
    /^#/ { next }
    $2 + 0 < last { delete seen; delete n; delete w; delete names; k = 0 }
    { last = $2 + 0 }
    ($1 SUBSEP $2 SUBSEP $5) in seen { next }
    { seen[$1, $2, $5] = 1; out = $4; g = "other"
      if (out ~ /\.gch$/) { t = out; sub(/\.dir\/.*/, "", t); sub(/.*\//, "", t); g = t ": precompiled header" }
      else if (out ~ /\.o$/) { t = out; sub(/\.dir\/.*/, "", t); sub(/.*\//, "", t); g = t ": compile" }
      else if (out ~ /^(bin|lib)\// || out ~ /\.(a|so)$/) { t = out; sub(/.*\//, "", t); g = t ": link" }
      if (!(g in n)) names[++k] = g
      n[g]++; w[g] += ($2 - $1) / 1000; total += ($2 - $1) / 1000 }
    END { for (i = 1; i <= k; i++) { g = names[i]
            printf "  %-36s %5d steps  wall %8.1f  est. CPU %8.1f\n", g, n[g], w[g], total ? cpu * w[g] / total : 0 } }' \
    "$tree/.ninja_log" | sort
fi
costs=$tree/Testing/Temporary/CTestCostData.txt
if [[ -s $costs ]]; then
  echo "Test shards (wall seconds of the last run):"
  awk '/^---/ { exit } NF == 3 { printf "  %-24s %8.1f\n", $1, $3; s += $3 } END { printf "  %-24s %8.1f\n", "sum", s }' "$costs"
fi
