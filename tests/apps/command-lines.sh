#!/usr/bin/env bash
# Every program answers --help and --version with exit status 0 and an unknown option with its
# usage and exit status 2, and a program that needs a display says so in one line, with exit
# status 2, when it has none.
#   command-lines.sh MKTREE DEMO FORMDESIGNER HELPC SETUP
set -uo pipefail
mktree=$1 demo=$2 designer=$3 helpc=$4 setup=$5
failures=0

# check NAME STATUS FIRST_LINE_PATTERN COMMAND...: runs COMMAND without a display and compares
# its exit status and the first line it prints (standard output and error together).
check() {
  local name=$1 want_status=$2 want_line=$3
  shift 3
  local output status first
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" 2>&1 </dev/null)
  status=$?
  first=${output%%$'\n'*}
  if [ "$status" -ne "$want_status" ] || ! [[ $first =~ $want_line ]]; then
    echo "FAIL $name: status $status (want $want_status), first line: $first (want /$want_line/)"
    failures=$((failures + 1))
  fi
}

version='^[a-z-]+ [0-9]+\.[0-9]+\.[0-9]+$'
# Each row: the variable holding the program, its name, a command it is given first, and the
# words its usage starts with.
while IFS='|' read -r program name command usage_start; do
  usage="^usage: $usage_start( |$)"
  check "$name $command --help" 0 "$usage" "${!program}" ${command:+"$command"} --help
  check "$name $command --version" 0 "$version" "${!program}" ${command:+"$command"} --version
  check "$name $command --frobnicate" 2 "^$name: unknown option --frobnicate$" \
        "${!program}" ${command:+"$command"} --frobnicate
done <<'TABLE'
mktree|mktree||mktree info
mktree|mktree|info|mktree info
mktree|mktree|dump|mktree dump
mktree|mktree|convert|mktree convert
mktree|mktree|render|mktree render
demo|mktree-demo||mktree-demo
designer|formdesigner||formdesigner
helpc|formdesigner-helpc||formdesigner-helpc
setup|setup||setup
setup|setup|--unattended|setup
TABLE

check "setup without a display" 2 "^setup: no display to open a window on; setup --unattended" "$setup"
check "formdesigner without a display" 2 "^formdesigner: no display to open a window on; formdesigner --list-palette" "$designer"

[ "$failures" -eq 0 ] && echo "every program answered"
