#!/usr/bin/env bash
# Every code block that a page of the docs marks as quoting a file ("<!-- quotes FILE -->", FILE
# relative to the checkout) is that file's text, so that what a reader copies is what the tests
# build.
#   docs-quote-examples.sh SOURCE_DIR
set -euo pipefail
source=$1
here=$(dirname "$0")
quotes=0
failures=0
while IFS=: read -r page marker; do
  file=$(sed -E 's/^<!-- quotes (.*) -->$/\1/' <<<"$marker")
  quotes=$((quotes + 1))
  if ! diff -u "$source/$file" <(bash "$here/quoted-block.sh" "$page" "$file") >/dev/null; then
    echo "FAIL ${page#"$source"/} quotes $file, but the texts differ:"
    diff -u "$source/$file" <(bash "$here/quoted-block.sh" "$page" "$file") || true
    failures=$((failures + 1))
  fi
done < <(grep -rHx --include='*.md' -- '<!-- quotes .* -->' "$source/README.md" "$source/docs")
[ "$quotes" -gt 0 ] || { echo "FAIL no page quotes a file"; exit 1; }
[ "$failures" -eq 0 ] && echo "$quotes quoted files match"
