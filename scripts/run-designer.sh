#!/usr/bin/env bash
# Installs what is missing, builds the form designer and the distribution folder, installs the
# component into a machine folder with setup (unattended, for version 7.0) unless it is on the
# designer's palette there already, and starts the designer:
#   scripts/run-designer.sh [--machine DIR] [FORM.dfm]
# The machine folder is the one every program of the product uses: DIR, else $MKT_MACHINE, else
# ~/.local/share/mkTreeView/machine (docs/platform/machine.md); the programs choose it, so the
# rule lives in one place. The designer needs a display; under xvfb-run it runs on a virtual one.
set -euo pipefail
cd "$(dirname "$0")/.."
machine=()
if [ "${1:-}" = "--machine" ]; then
  machine=(--machine "${2:?--machine needs a folder}")
  shift 2
fi
bash scripts/install-deps.sh
bash scripts/build.sh normal --target formdesigner setup_dist
designer=$PWD/build/apps/formdesigner/formdesigner
# The first run makes the machine folder and the IDE's registry keys, which setup looks for.
if ! "$designer" --list-palette "${machine[@]}" | grep -qx 'Velmora: TmkTreeView'; then
  (cd build/dist && ./setup --unattended --install --versions 7 "${machine[@]}" \
     --dest 'C:\Program Files\Velmora\mkTreeView')
fi
exec "$designer" "${machine[@]}" "$@"
