#!/usr/bin/env bash
# Checks our trees with a real screen reader's client: starts a virtual display, a D-Bus session
# and the AT-SPI bus, and lets scripts/check-accessibility.py run the demo and the probe window
# (apps/a11yprobe) with Qt's accessibility on, walk their trees and drive them (doAction, xdotool
# clicks and keys), asserting what it reads and the events it hears, and printing our tree
# against a QTreeWidget. Usage: scripts/check-accessibility.sh [DEMO] [PROBE]
set -euo pipefail
cd "$(dirname "$0")/.."
demo=${1:-build/apps/demo/mktree-demo}
probe=${2:-build/apps/a11yprobe/mktree-a11y-probe}

if [ -z "${CHECK_A11Y_INNER:-}" ]; then
  bash scripts/install-deps.sh
  [ -x "$demo" ] && [ -x "$probe" ] ||
    bash scripts/build.sh normal --target mktree-demo mktree-a11y-probe
  exec env CHECK_A11Y_INNER=1 timeout 300 xvfb-run -a -s "-screen 0 1280x900x24" \
    dbus-run-session -- bash "$0" "$demo" "$probe"
fi

bus=
trap 'kill $bus 2>/dev/null || true' EXIT
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
# Qt turns its bridge on when it finds the bus; the variables make it do so without a desktop.
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset QT_QPA_PLATFORM
# Debian's pyatspi belongs to the system's Python.
/usr/bin/python3 scripts/check-accessibility.py "$demo" "$probe"
