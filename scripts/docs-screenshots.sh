#!/usr/bin/env bash
# Takes the screenshots of docs/platform/qt.md: the tree beside a QTreeWidget on a virtual
# display, under Fusion, Adwaita-Dark (adwaita-qt6), the classic look and Fusion at a scale of
# 1.5. Each shot is the program's window alone, cut from the display by its geometry.
#   scripts/docs-screenshots.sh [output folder, default docs/platform]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/platform}
bash scripts/install-deps.sh
bash scripts/build.sh normal --target tree-beside-qt
program=$PWD/build/examples/beside-qt/tree-beside-qt

# shot NAME STYLE SCALE [program arguments...]
shot() {
  local name=$1 style=$2 scale=$3
  shift 3
  QT_STYLE_OVERRIDE=$style QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 800x500x24" \
    bash -c '
      program=$0 target=$1
      shift
      "$program" "$@" &
      pid=$!
      window=
      for _ in $(seq 50); do
        window=$(xdotool search --name "mkTreeView beside QTreeWidget" 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.1
      done
      # Until the window has been painted.
      sleep 1
      [ -n "$window" ] && import -window "$window" "$target"
      kill $pid
    ' "$program" "$out/$name" "$@"
  echo "wrote $out/$name"
}

shot beside-qt-fusion.png Fusion 1
shot beside-qt-adwaita-dark.png Adwaita-Dark 1
shot beside-qt-classic.png Fusion 1 --classic
shot beside-qt-fusion-1.5.png Fusion 1.5
