#!/usr/bin/env bash
# Checks the demo with a real screen reader's client: starts a virtual display, a D-Bus session
# and the AT-SPI bus, runs the demo with Qt's accessibility on, and lets
# scripts/check-accessibility.py walk its tree and drive it (doAction, xdotool clicks and keys),
# asserting what it reads and the events it hears. Usage: scripts/check-accessibility.sh [DEMO]
set -euo pipefail
cd "$(dirname "$0")/.."
demo=${1:-build/apps/demo/mktree-demo}

if [ -z "${CHECK_A11Y_INNER:-}" ]; then
  bash scripts/install-deps.sh
  [ -x "$demo" ] || bash scripts/build.sh normal --target mktree-demo
  exec env CHECK_A11Y_INNER=1 timeout 120 xvfb-run -a -s "-screen 0 1280x900x24" \
    dbus-run-session -- bash "$0" "$demo"
fi

bus=
pid=
trap 'kill $pid $bus 2>/dev/null || true' EXIT
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
sleep 1
env -u QT_QPA_PLATFORM QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$demo" \
  >/dev/null 2>&1 &
pid=$!
# Debian's pyatspi belongs to the system's Python.
/usr/bin/python3 scripts/check-accessibility.py
