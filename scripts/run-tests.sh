#!/usr/bin/env bash
# Installs what is missing, builds, and runs every unit test headless.
#   scripts/run-tests.sh [normal|asan]
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-normal}
bash scripts/install-deps.sh
bash scripts/build.sh "$flavour"
case "$flavour" in
  normal) dir=build ;;
  asan)   dir=build-asan
          export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
          export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
          export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp ;;
esac
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" -j "${MKTREE_JOBS:-2}" --output-on-failure --timeout 300
