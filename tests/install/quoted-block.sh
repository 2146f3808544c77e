#!/usr/bin/env bash
# Prints the code block of a Markdown page that quotes a file: the fenced block right after the
# line "<!-- quotes FILE -->", without its fences.
#   quoted-block.sh PAGE FILE
set -euo pipefail
awk -v marker="<!-- quotes $2 -->" '
  found == 0 && $0 == marker { found = 1; next }
  found == 1 && /^```/ { found = 2; next }
  found == 2 && /^```$/ { exit }
  found == 2 { print }
' "$1"
