#!/usr/bin/env bash
# Runs the demo on a virtual display and uses it with real mouse and keyboard events (xdotool):
# a click on a node, then a click on an option switch, which must toggle (the fault this guards
# against: after a click in the tree the rest of the window stopped answering the mouse), then
# F1 on the node, which must ask for a help context, then the menu key and Shift+F10, each of
# which must open the tree's pop-up menu for the caret node, whose first entry is then chosen. The demo's event log on standard output
# tells what happened. Usage: scripts/check-demo-input.sh [DEMO] [SCREENSHOT.png] (the
# screenshot needs ImageMagick's import).
set -euo pipefail
cd "$(dirname "$0")/.."
demo=${1:-build/apps/demo/mktree-demo}
shot=${2:-}

if [ -z "${CHECK_DEMO_INNER:-}" ]; then
  bash scripts/install-deps.sh
  [ -x "$demo" ] || bash scripts/build.sh normal --target mktree-demo
  exec env CHECK_DEMO_INNER=1 xvfb-run -a -s "-screen 0 1280x900x24" bash "$0" "$demo" "$shot"
fi

log=$(mktemp)
pid=
trap 'kill "$pid" 2>/dev/null || true; rm -f "$log"' EXIT
env -u QT_QPA_PLATFORM "$demo" --print-geometry >"$log" 2>/dev/null &
pid=$!

# Waits until the log has a line matching the pattern, or fails after a few seconds.
wait_for() {
  for _ in $(seq 1 100); do
    grep -q -- "$1" "$log" && return 0
    sleep 0.2
  done
  echo "check-demo-input: no '$1' in the demo's log; its end:" >&2
  tail -n 20 "$log" >&2
  return 1
}
# The screen position of a geometry line: node or switch, by its name.
position() {
  grep -m1 "^geometry $1 \"$2\"" "$log" | awk '{print $(NF-1), $NF}'
}
click() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool click 1
  sleep 0.5
}

wait_for '^geometry switch'
# Two different rows: a second click on the caret's label would start a label edit.
read -r nx ny < <(grep '^geometry node' "$log" | sed -n 2p | awk '{print $(NF-1), $NF}')
read -r mx my < <(grep '^geometry node' "$log" | sed -n 3p | awk '{print $(NF-1), $NF}')
read -r sx sy < <(position switch "Lines")

click "$nx" "$ny"
wait_for 'event: OnMouseDown left'
click "$sx" "$sy"
wait_for 'event: Option Lines off'
click "$mx" "$my"
xdotool key F1
wait_for 'event: Help asked for context'
# The keyboard's context menu: the menu key, then Shift+F10; each time the first entry (expand
# or collapse) is chosen with the keys, so the menu must have been on the screen.
xdotool key Menu
wait_for 'event: Keyboard menu for "'
sleep 0.5
[ -n "$shot" ] && import -window root "$shot"
xdotool key Down Return
wait_for 'event: Menu "'
menus=$(grep -c 'event: Menu "' "$log")
popups=$(grep -c 'event: Keyboard menu for "' "$log")
xdotool key shift+F10
# The keys that choose go to the menu only once it is open.
for _ in $(seq 1 50); do
  [ "$(grep -c 'event: Keyboard menu for "' "$log")" -gt "$popups" ] && break
  sleep 0.2
done
sleep 0.5
xdotool key Down Return
for _ in $(seq 1 50); do
  [ "$(grep -c 'event: Menu "' "$log")" -gt "$menus" ] && break
  sleep 0.2
done
[ "$(grep -c 'event: Menu "' "$log")" -gt "$menus" ] || {
  echo "check-demo-input: Shift+F10 opened no menu; the log's end:" >&2
  tail -n 20 "$log" >&2
  exit 1
}
echo "check-demo-input: a click in the tree, an option switch, F1, the menu key and Shift+F10: all answered"
