#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds the getting-started example against it
# as another project would, once through find_package(mkTreeView CONFIG) and once through
# pkg-config; runs both offscreen and checks what they print.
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

# The designer plugin, where the build made one, lies in Qt's designer folder under the prefix
# and finds the component's libraries from there.
if [ -d "$build/plugins/designer" ]; then
  plugin=$(find "$work/prefix" -path "*/qt6/plugins/designer/libmkTreeViewDesignerPlugin.so")
  [ -n "$plugin" ] || { echo "not installed: the designer plugin"; exit 1; }
  if ldd "$plugin" | grep -q "not found"; then echo "the installed plugin misses libraries"; ldd "$plugin"; exit 1; fi
fi

echo "== find_package"
cmake -S "$example" -B "$work/cmake" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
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
