#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each; every one but scale_bench (how our operations
# grow from 10,000 to 10,000,000 nodes) prints its figures beside the same work done with Qt's
# item views in the same run, with the ratio ours / Qt's. The whole run is also written to
# docs/benchmarks.md (the README links to it), with the machine it ran on.
#   scripts/run-bench.sh [benchmark name...]   (default: all of them)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(tree_bench model_bench files_bench siblings_bench input_bench scale_bench)
bash scripts/build.sh bench --target "${targets[@]}"
export QT_QPA_PLATFORM=offscreen
report=docs/benchmarks.md
{
  echo "# Benchmark results"
  echo
  echo "Written by \`scripts/run-bench.sh\` on $(date -u +%Y-%m-%d), Release build, on a machine"
  echo "with $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'))"
  echo "and Qt $(qmake6 -query QT_VERSION 2>/dev/null || echo 6). Each table is one run; a ratio is"
  echo "our time divided by Qt's in the same process (below 1: we are faster or smaller)."
} >"$report.tmp"
for t in "${targets[@]}"; do
  echo "== $t"
  out=$("./build-bench/bench/$t" 2>/dev/null)
  echo "$out"
  printf '\n## %s\n\n```\n%s\n```\n' "$t" "$out" >>"$report.tmp"
done
mv "$report.tmp" "$report"
echo "written to $report"
