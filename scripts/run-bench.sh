#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each; every one prints its figures beside the same
# work done with Qt's item views in the same run, with the ratio ours / Qt's.
#   scripts/run-bench.sh [benchmark name...]   (default: all of them)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(tree_bench model_bench files_bench siblings_bench input_bench)
bash scripts/build.sh bench --target "${targets[@]}"
export QT_QPA_PLATFORM=offscreen
for t in "${targets[@]}"; do
  echo "== $t"
  "./build-bench/bench/$t"
done
