#!/usr/bin/env bash
# Installs what is missing, builds and starts the demo program. On a machine without a display
# the demo renders offscreen and writes a screenshot instead of opening a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh normal --target mktree-demo
exec ./build/apps/demo/mktree-demo "$@"
