#!/usr/bin/env bash
# Makes a machine folder that looks like a Windows machine with Delphi installed for the current
# user, so that setup has something to install into:
#   scripts/make-delphi-machine.sh DIR [VERSION...]     (versions 4 to 7; default 7)
# Writes the registry files (user.reg, system.reg) and each IDE's help contents, link and index
# files under C:\Delphi<N>\help. An existing machine folder is refused rather than overwritten.
set -euo pipefail
dir=${1:?usage: make-delphi-machine.sh DIR [VERSION...]}
shift
versions=("${@:-7}")
if [ -e "$dir/user.reg" ] || [ -e "$dir/system.reg" ]; then
  echo "$dir already holds a registry; choose a new folder" >&2
  exit 1
fi
mkdir -p "$dir/drive_c/windows/system32" "$dir/drive_c/Program Files"
now=$(date +%s)
{
  printf 'WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n'
  for n in "${versions[@]}"; do
    printf '\n[Software\\\\Borland\\\\Delphi\\\\%s.0\\\\Known Packages] %s\n' "$n" "$now"
    printf '"$(DELPHI)\\\\Bin\\\\dclstd%s0.bpl"="Borland Standard Components"\n' "$n"
    printf '\n[Software\\\\Borland\\\\Delphi\\\\%s.0\\\\Library] %s\n' "$n" "$now"
    printf '"Search Path"="$(DELPHI)\\\\Lib;$(DELPHI)\\\\Bin;$(DELPHI)\\\\Imports"\n'
  done
} > "$dir/user.reg"
{
  printf 'WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n'
  printf '\n[Software\\\\Microsoft\\\\Windows\\\\Help] %s\n' "$now"
  printf '\n[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion] %s\n"SystemRoot"="C:\\\\windows"\n' "$now"
  for n in "${versions[@]}"; do
    printf '\n[Software\\\\Borland\\\\Delphi\\\\%s.0] %s\n"RootDir"="C:\\\\Delphi%s"\n' "$n" "$now" "$n"
  done
} > "$dir/system.reg"
for n in "${versions[@]}"; do
  name=Delphi$n; [ "$n" = 7 ] && name=D7
  mkdir -p "$dir/drive_c/Delphi$n/help"
  for ext in cnt ohl ohi; do
    printf ':Base %s.hlp\r\n' "$name" > "$dir/drive_c/Delphi$n/help/$name.$ext"
  done
done
echo "machine folder $dir with Delphi ${versions[*]}"
