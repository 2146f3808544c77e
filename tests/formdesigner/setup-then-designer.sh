#!/usr/bin/env bash
# End to end through the programs: a fresh machine folder, the designer's first start makes the
# IDE's keys, setup (unattended, from the distribution folder) installs version 7, the designer
# then has the component on its palette and its help registered with the IDE; after setup's
# uninstall the component is gone from the palette again.
#   setup-then-designer.sh DIST_FOLDER FORMDESIGNER
set -euo pipefail
dist=$1
designer=$2
machine=$(mktemp -d)
trap 'rm -rf "$machine"' EXIT
palette() { "$designer" --list-palette --machine "$machine" --root "$machine/ide"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -z "$(palette)" ] || fail "a fresh machine has no packages"
(cd "$dist" && ./setup --unattended --install --versions 7 --machine "$machine" \
   --dest 'C:\Program Files\Velmora\mkTreeView') >/dev/null
[ "$(palette)" = "Velmora: TmkTreeView" ] || fail "installed, the palette reads: $(palette)"
grep -qx ':Index mkTreeview Help=mkTreeView.hlp' <(tr -d '\r' < "$machine/ide/help/D7.cnt") ||
  fail "the help is not in the IDE's contents file"
[ -f "$machine/drive_c/Program Files/Velmora/mkTreeView/help/mkTreeView.hlp" ] ||
  fail "the help file was not installed"
(cd "$dist" && ./setup --unattended --uninstall --versions 7 --machine "$machine") >/dev/null
[ -z "$(palette)" ] || fail "uninstalled, the palette reads: $(palette)"
echo "setup and the designer agree"
