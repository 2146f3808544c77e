#!/usr/bin/env bash
# Runs Qt Designer (designer-qt6) with the tree's plugin on a virtual display and uses it as a
# developer would, with real mouse and keyboard events (xdotool): finds the tree on the widget
# box by its group, places it on a new form and lays the form out, opens the tree's task menu,
# loads nodes with "Load from file...", opens the items editor with a double click and cancels
# it, changes the indent in the property editor and saves the form. The saved form must hold the
# tree with its nodes and the indent. Screenshots of each stage go to the folder given
# (docs/images for the pictures of docs/qt-designer.md).
#   scripts/check-qt-designer.sh [SCREENSHOT_FOLDER]
# The positions are those of Designer's default layout in a 1280x900 screen.
set -euo pipefail
cd "$(dirname "$0")/.."
shots=${1:-}
designer=/usr/lib/qt6/bin/designer

if [ -z "${CHECK_DESIGNER_INNER:-}" ]; then
  bash scripts/install-deps.sh
  [ -f build/plugins/designer/libmkTreeViewDesignerPlugin.so ] ||
    bash scripts/build.sh normal --target mkTreeViewDesignerPlugin
  exec env CHECK_DESIGNER_INNER=1 xvfb-run -a -s "-screen 0 1280x900x24" bash "$0" "$shots"
fi

work=$(mktemp -d)
pid=
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
# The nodes to load: those of the example's form, as a tree file.
sed -n 's:.*<cstring>\(.*\)</cstring>.*:\1:p' examples/form-from-designer/fruit.ui | base64 -d \
  >"$work/sample.mkt"
cat >"$work/form.ui" <<'UI'
<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>FruitForm</class>
 <widget class="QWidget" name="FruitForm">
  <property name="geometry"><rect><x>0</x><y>0</y><width>320</width><height>300</height></rect></property>
  <property name="windowTitle"><string>Fruit</string></property>
 </widget>
 <resources/>
 <connections/>
</ui>
UI

shot() { [ -z "$shots" ] || import -window root "$shots/qt-designer-$1.png"; }
env -u QT_QPA_PLATFORM QT_PLUGIN_PATH="$PWD/build/plugins" "$designer" "$work/form.ui" \
  >"$work/designer.log" 2>&1 &
pid=$!
window=
for _ in $(seq 1 50); do
  window=$(xdotool search --name "Qt Designer" 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "Designer did not open"; cat "$work/designer.log"; exit 1; }
sleep 2
xdotool windowsize "$window" 1280 900
sleep 1

echo "the widget box shows the group Velmora"
xdotool mousemove 95 91 click 1
xdotool type "mkTree"
sleep 1
shot widget-box

echo "the tree is placed on the form, which is laid out vertically"
xdotool mousemove 90 135 mousedown 1
for x in 100 120 160 200 250 290 300; do xdotool mousemove "$x" 120; sleep 0.15; done
xdotool mouseup 1
sleep 1
xdotool mousemove 500 330 click 1
sleep 0.3
xdotool mousemove 420 230 click 3
sleep 1
xdotool mousemove 470 516
sleep 0.8
xdotool mousemove 700 538 mousemove 734 560 click 1
sleep 1

echo "the task menu offers the component editor's commands"
xdotool mousemove 420 230 click 3
sleep 1
shot task-menu
xdotool mousemove 494 262 click 1
sleep 1.5
xdotool type "$work/sample.mkt"
xdotool key Return
sleep 1.5

echo "a double click opens the items editor"
xdotool mousemove 450 300 click --repeat 2 --delay 80 1
sleep 2
xdotool mousemove 303 163 click 1
sleep 0.8
shot items-editor
xdotool mousemove 958 663 click 1
sleep 1

echo "the indent changes in the property editor and the form is saved"
xdotool mousemove 1000 460 click 1
xdotool key End
sleep 0.5
xdotool mousemove 1000 500 click 1
sleep 0.3
xdotool click 1
sleep 0.5
xdotool key ctrl+a
xdotool type "32"
xdotool key Return
sleep 1
shot properties
xdotool mousemove 420 300 click 1
xdotool key ctrl+s
for _ in $(seq 1 25); do
  grep -q '<widget class="mkTreeViewWidget"' "$work/form.ui" && break
  sleep 0.2
done

grep -q '<widget class="mkTreeViewWidget"' "$work/form.ui" || { echo "FAIL: no tree saved"; exit 1; }
grep -q '<number>32</number>' "$work/form.ui" || { echo "FAIL: no indent saved"; exit 1; }
saved=$(sed -n 's:.*<cstring>\(.*\)</cstring>.*:\1:p' "$work/form.ui")
[ "$saved" = "$(base64 -w0 <"$work/sample.mkt")" ] || { echo "FAIL: the nodes were not saved"; exit 1; }
echo "Designer placed, edited and saved the tree"
