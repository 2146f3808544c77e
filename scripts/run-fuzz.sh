#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers and runs each for a while on a
# scratch copy of its seed corpus, so the committed seeds stay as they are. The random seed is
# fixed so that a run in CI walks the same inputs every time; longer runs by hand may pass
# another with MKTREE_FUZZ_SEED.
#   scripts/run-fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/install-deps.sh
bash scripts/build.sh fuzz --target fuzz_targets

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for target in build-fuzz/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target" _fuzz)
  seeds=fuzz/corpus/${name%_reader}
  [ -d "$seeds" ] || seeds=fuzz/corpus/$name
  mkdir -p "$scratch/$name"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$scratch/$name/"
  echo "== $name for ${seconds}s"
  log=$scratch/$name.log
  if "$target" -seed="${MKTREE_FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      "$scratch/$name" >"$log" 2>&1; then
    grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units)' "$log" || tail -n 3 "$log"
  else
    tail -n 80 "$log"
    echo "fuzz target $name failed; the input that failed is named above" >&2
    exit 1
  fi
done
