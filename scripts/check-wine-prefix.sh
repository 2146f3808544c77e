#!/usr/bin/env bash
# Setup and the form designer on a machine folder that is a real Wine prefix (Wine 8, Debian's
# wine64): a rewrite of system.reg keeps every line it does not interpret in place (Wine's #link
# lines above all, without which Wine's symbolic-link keys become plain keys), Wine reads back
# what setup wrote, and while a wineserver runs on the prefix setup and the designer refuse to
# write and say to stop it. Skipped with a message where Wine cannot be installed.
# Usage: scripts/check-wine-prefix.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

find_wine() {
  for candidate in "$(command -v wine64 || true)" /usr/lib/wine/wine64; do
    [ -n "$candidate" ] && [ -x "$candidate" ] && { echo "$candidate"; return 0; }
  done
  return 1
}
if ! wine=$(find_wine) && [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends wine64 >/dev/null 2>&1 ||
    true
fi
if ! wine=$(find_wine); then
  echo "check-wine-prefix: skipped, Wine (wine64) is not installed and cannot be installed here"
  exit 0
fi
wineserver=$(dirname "$wine")/wineserver
command -v wineserver >/dev/null && wineserver=$(command -v wineserver)

[ -x "$build/dist/setup" ] && [ -x "$build/apps/formdesigner/formdesigner" ] ||
  cmake --build "$build" -j3 --target setup_dist formdesigner

prefix=$(mktemp -d)
export WINEPREFIX=$prefix WINEDEBUG=-all
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
fail() { echo "check-wine-prefix: FAIL: $*" >&2; exit 1; }
designer() { "$build/apps/formdesigner/formdesigner" --list-palette --machine "$prefix" --root "$prefix/ide"; }
setup() { (cd "$build/dist" && ./setup --unattended --machine "$prefix" "$@"); }

"$wine" wineboot -i >/dev/null 2>&1 || fail "wineboot could not make a prefix"
# Windows has the help registry's key; a fresh Wine prefix lacks it, and setup only opens it.
"$wine" reg add 'HKLM\Software\Microsoft\Windows\Help' /f >/dev/null 2>&1 ||
  fail "Wine could not add the help registry's key"
"$wineserver" -w
cp "$prefix/system.reg" "$prefix/system.reg.before"
links=$(grep -c '^#link' "$prefix/system.reg")
[ "$links" -gt 0 ] || fail "a fresh prefix has no #link lines to keep"

# The designer makes the IDE's keys, setup installs Delphi 7 (and writes system.reg's help key).
designer >/dev/null
setup --install --versions 7 --dest 'C:\Program Files\Velmora\mkTreeView' >/dev/null
[ "$(grep -c '^#link' "$prefix/system.reg")" = "$links" ] || fail "#link lines were lost"
# Of the lines of the old file only those of the keys setup changed may be gone: their "[...]" lines.
lost=$(comm -23 <(sort "$prefix/system.reg.before") <(sort "$prefix/system.reg") | grep -v '^\[' || true)
[ -z "$lost" ] || fail "lines of system.reg were lost: $(echo "$lost" | head -n 5)"
"$wine" reg query 'HKLM\Software\Microsoft\Windows\Help' /v mkTreeView.hlp 2>/dev/null |
  grep -q 'Velmora' || fail "Wine does not read back the help folder setup registered"
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w

# A running wineserver would write its own registry over any change: setup and the designer refuse.
"$wineserver" -p
cp "$prefix/user.reg" "$prefix/user.reg.before"
if message=$(setup --uninstall --versions 7 2>&1); then
  fail "setup uninstalled while a wineserver ran"
fi
grep -q 'wineserver -k' <<<"$message" || fail "setup's message does not say to stop Wine: $message"
cmp -s "$prefix/user.reg" "$prefix/user.reg.before" || fail "setup changed user.reg while Wine ran"
grep -q 'wineserver -k' <(designer 2>&1) || fail "the designer does not say to stop Wine"
"$wineserver" -k
"$wineserver" -w
setup --uninstall --versions 7 >/dev/null || fail "setup did not uninstall once Wine had stopped"
echo "check-wine-prefix: setup and the designer keep Wine's registry and wait for its server"
