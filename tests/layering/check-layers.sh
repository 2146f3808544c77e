#!/usr/bin/env bash
# Fails when a file of one layer includes a header of a layer above it. Layers, lowest first:
# base, gfx, win, comctl, vcl, designide, qtbackend (platform/qt), then the component and the programs.
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
cd "$root"

order=(base gfx win comctl vcl designide qtbackend)
rank() { local i; for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }; done; echo -1; }
layer_of_dir() { case "$1" in qt) echo qtbackend ;; *) echo "$1" ;; esac; }

status=0
for dir in platform/*/; do
  name=$(basename "$dir")
  own=$(rank "$(layer_of_dir "$name")")
  [ "$own" -ge 0 ] || continue
  while IFS=: read -r file line include; do
    target=$(sed -E 's/.*#include *<([a-z]+)\/.*/\1/' <<<"$include")
    their=$(rank "$target")
    if [ "$their" -gt "$own" ]; then
      echo "$file:$line: layer '$name' includes <$target/...>, a layer above it"
      status=1
    fi
  done < <(grep -rnE '#include *<(base|gfx|win|comctl|vcl|designide|qtbackend)/' "$dir" || true)
  # Qt itself is reachable only from the drawing layer's sources and from the Qt backend.
  if [ "$name" != qt ]; then
    while IFS= read -r hit; do
      case "$hit" in platform/gfx/src/*|platform/gfx/include/gfx/QtInterop.h:*) continue ;; esac
      echo "$hit: Qt is used outside the drawing layer's internals and the Qt backend"
      status=1
    done < <(grep -rnE '#include *<Q[A-Za-z]+' "$dir" || true)
  fi
done
# The component's run-time part stands on the class library (base..vcl) and never sees the Qt
# backend or Qt; only its design-time part (package/design, the items editor) and the Qt
# Designer plugin beside it (package/qtdesigner) do.
if [ -d package ]; then
  while IFS= read -r hit; do
    echo "$hit: the component includes the Qt backend or Qt"
    status=1
  done < <(grep -rnE --exclude-dir=design --exclude-dir=qtdesigner '#include *<(qtbackend/|Q[A-Za-z]+)' package || true)
fi
[ "$status" -eq 0 ] && echo "layer rule holds"
exit "$status"
