#!/usr/bin/env bash
# Installs what is missing, builds the programs the README names (the demo, the mktree tool and
# the getting-started example) and starts the demo. On a machine without a display the demo
# renders offscreen and writes a screenshot instead of opening a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh normal --target mktree-demo mktree tree-on-a-form
exec ./build/apps/demo/mktree-demo "$@"
