#!/usr/bin/env bash
# Fails when a class or a public or protected member of an installed header has no summary:
# Doxygen reads the headers as the API reference does (docs/Doxyfile.headers) and here treats
# every warning, above all "is not documented", as an error. Takes a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
{
  cat docs/Doxyfile.headers
  echo "OUTPUT_DIRECTORY = $out"
  echo "EXTRACT_ALL = NO"
  echo "WARN_IF_UNDOCUMENTED = YES"
  echo "WARN_AS_ERROR = FAIL_ON_WARNINGS"
  echo "WARN_LOGFILE = $out/warnings.log"
  # Doxygen warns only while it writes some output; XML is the quickest to write.
  echo "GENERATE_HTML = NO"
  echo "GENERATE_XML = YES"
} | doxygen - || {
  sed "s|^$PWD/||" "$out/warnings.log" >&2
  faults=$(grep -c -E "(warning|error):" "$out/warnings.log")
  echo "$faults declarations of the installed headers lack a summary or have a faulty one" >&2
  exit 1
}
echo "Every class and public or protected member of the installed headers has a summary."
