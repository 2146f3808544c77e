#!/usr/bin/env bash
# Configures and builds one flavour of the project into its own folder.
#   scripts/build.sh [normal|asan|fuzz] [cmake --build arguments...]
# normal: RelWithDebInfo with tests; asan: the same under AddressSanitizer and
# UndefinedBehaviorSanitizer; fuzz: clang with libFuzzer targets.
set -euo pipefail
cd "$(dirname "$0")/.."

# ccache then shares compiled objects between checkouts in different folders (a CI clone and a
# working tree): paths inside the checkout are hashed relative to it, and the working folder is
# left out of the hash.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

flavour=${1:-normal}
shift || true
jobs=${MKTREE_JOBS:-2}

case "$flavour" in
  normal) dir=build;      extra=() ;;
  asan)   dir=build-asan; extra=(-DMKTREE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug) ;;
  bench)  dir=build-bench; extra=(-DMKTREE_BUILD_BENCH=ON -DMKTREE_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release) ;;
  fuzz)   dir=build-fuzz; extra=(-DMKTREE_BUILD_FUZZ=ON -DMKTREE_BUILD_TESTS=OFF
                                 -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  *) echo "unknown flavour: $flavour" >&2; exit 2 ;;
esac

if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "${extra[@]}"
fi
cmake --build "$dir" -j "$jobs" "$@"
