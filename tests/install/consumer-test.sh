#!/usr/bin/env bash
# Installs the build into a temporary prefix, runs the installed mktree from there, and builds
# the getting-started example against it as another project would, once through
# find_package(mkTreeView CONFIG) with the CMakeLists.txt copied from the getting-started page and
# once through pkg-config; runs both offscreen and checks what they print.
#   consumer-test.sh BUILD_DIR SOURCE_DIR CXX_COMPILER
set -euo pipefail
build=$1
source=$2
cxx=$3
example=$source/examples/tree-on-a-form
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in include/mkTreeView70/mkTreeView/mkTreeView.h include/mkTreeView70/qtbackend/mkTreeViewWidget.h; do
  [ -f "$work/prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done

echo "== mktree"
printf 'Fruit\r\n\tPears\r\n' >"$work/fruit.txt"
(cd / && env -u LD_LIBRARY_PATH "$work/prefix/bin/mktree" info "$work/fruit.txt") | tee "$work/mktree.out"
grep -q "nodes: 2" "$work/mktree.out"
"$work/prefix/bin/mktree" --help >"$work/mktree-help.out"
grep -q "^usage: mktree info FILE" "$work/mktree-help.out"
# It finds its libraries in the prefix, not in the build.
readelf -d "$work/prefix/bin/mktree" >"$work/mktree-dynamic.out"
grep -q 'R.*PATH.*\$ORIGIN/\.\./lib' "$work/mktree-dynamic.out"
if grep -q "$build" "$work/mktree-dynamic.out"; then
  echo "the installed mktree looks for libraries in the build"
  exit 1
fi

# The designer plugin, where the build made one, lies in Qt's designer folder under the prefix
# and finds the component's libraries from there.
if [ -d "$build/plugins/designer" ]; then
  plugin=$(find "$work/prefix" -path "*/qt6/plugins/designer/libmkTreeViewDesignerPlugin.so")
  [ -n "$plugin" ] || { echo "not installed: the designer plugin"; exit 1; }
  if ldd "$plugin" | grep -q "not found"; then echo "the installed plugin misses libraries"; ldd "$plugin"; exit 1; fi
fi

echo "== find_package"
# The project a reader makes by copying the getting-started page: its CMakeLists.txt, and the
# example's main.cpp that the page links.
project=$work/from-the-page
mkdir -p "$project"
bash "$(dirname "$0")/quoted-block.sh" "$source/docs/getting-started.md" \
  examples/tree-on-a-form/CMakeLists.txt >"$project/CMakeLists.txt"
grep -q "^cmake_minimum_required" "$project/CMakeLists.txt"
cp "$example/main.cpp" "$project/"
cmake -S "$project" -B "$work/cmake" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
      -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/cmake"
"$work/cmake/tree-on-a-form" | tee "$work/cmake.out"
grep -q "caret: Apples" "$work/cmake.out"

echo "== pkg-config"
pcdir=$(dirname "$(find "$work/prefix" -name mkTreeView-qt.pc)")
export PKG_CONFIG_PATH=$pcdir
# shellcheck disable=SC2046 # the flags are words
"$cxx" -o "$work/pkg-config-example" "$example/main.cpp" $(pkg-config --cflags --libs mkTreeView-qt)
LD_LIBRARY_PATH=$(pkg-config --variable=libdir mkTreeView) "$work/pkg-config-example" \
  | tee "$work/pkg-config.out"
grep -q "caret: Apples" "$work/pkg-config.out"
echo "consumer projects built and ran"
