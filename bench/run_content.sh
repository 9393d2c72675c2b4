#!/usr/bin/env bash
# Content search and hashing speed beside grep and openssl, in one run:
# bench_content of the build tree (HBK_BUILD, by default build/release), writes a 256 MiB text file, then measures
# on one core (taskset) the byte-pattern search against `grep -c` /
# `grep -ci` on the same file and the file hasher against
# `openssl speed -evp <alg>`, and prints the figures (MB = 10^6 bytes).
# Usage: bench/run_content.sh [MiB]
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-256}
source bench/common.sh
bench=$(bench_program bench_content)
dir=$(mktemp -d "${TMPDIR:-/tmp}/hbk_bench_XXXXXX")
trap 'rm -rf "$dir"' EXIT
file=$dir/content.txt
"$bench" --generate "$file" "$size"
cat "$file" >/dev/null  # in the page cache for everyone
cpu=$(( $(nproc) > 1 ? 1 : 0 ))
pin=(taskset -c "$cpu")
command -v taskset >/dev/null || pin=()

HBK_BENCH_FILE=$file "${pin[@]}" "$bench" --benchmark_format=json >"$dir/bench.json"
for alg in md5 sha1 sha256 sha512 blake2s256 blake2b512; do
  "${pin[@]}" openssl speed -evp "$alg" -bytes 1048576 -seconds 3 2>/dev/null | tail -1 >>"$dir/openssl.txt"
done

python3 - "$file" "$dir" "${pin[@]}" <<'PY'
import json, os, subprocess, sys, time
path, work, pin = sys.argv[1], sys.argv[2], sys.argv[3:]
size = os.path.getsize(path)

def best(cmd, runs=3):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        out = subprocess.run(pin + cmd, stdout=subprocess.PIPE, check=False).stdout.decode().strip()
        times.append(time.perf_counter() - start)
    return min(times), out

results = {}
for b in json.load(open(os.path.join(work, "bench.json")))["benchmarks"]:
    results[b["name"].split("/min_time")[0]] = b
mb = lambda bps: bps / 1e6

print(f"file: {size / 2**20:.0f} MiB of text, one core\n")
print(f"{'search':<28}{'ours MB/s':>12}{'grep MB/s':>12}{'ratio':>8}{'hits':>8}{'grep -c':>9}")
for name, flags, needle in (("BM_FindPattern", [], "needle-7391"), ("BM_FindPatternNC", ["-i"], "NEEDLE-7391")):
    seconds, count = best(["grep", "-c", *flags, "-F", needle, path])
    ours = mb(results[name]["bytes_per_second"])
    theirs = size / seconds / 1e6
    label = "exact" if not flags else "ignoring case"
    print(f"{label:<28}{ours:>12.0f}{theirs:>12.0f}{ours / theirs:>8.2f}{int(results[name]['hits']):>8}{count:>9}")

openssl = {}
for line in open(os.path.join(work, "openssl.txt")):
    parts = line.split()
    if len(parts) >= 2:
        openssl[parts[0]] = float(parts[-1].rstrip("k")) * 1000
names = {"MD5": "md5", "SHA1": "sha1", "SHA256": "sha256", "SHA512": "sha512", "BLAKE2S": "blake2s256",
         "BLAKE2B": "blake2b512"}
print(f"\n{'hash':<28}{'ours MB/s':>12}{'openssl MB/s':>14}{'ratio':>8}")
for b in results.values():
    if not b["name"].startswith("BM_FileSig"):
        continue
    alg = names.get(b.get("label", ""), "")
    ours = mb(b["bytes_per_second"])
    ref = mb(openssl.get(alg, 0)) or float("nan")
    print(f"{b.get('label', ''):<28}{ours:>12.0f}{ref:>14.0f}{ours / ref:>8.2f}")
PY
