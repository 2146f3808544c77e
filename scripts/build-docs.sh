#!/usr/bin/env bash
# Generates the API reference from the public headers and the guides with Doxygen (installed
# when missing): build-docs/api/html/index.html. Not part of the test run; the test run's
# ApiReference test checks that every public declaration has a summary.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v doxygen >/dev/null; then
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends doxygen
fi
export MKTREE_DOCS_OUT=$PWD/build-docs/api
rm -rf "$MKTREE_DOCS_OUT"
mkdir -p "$MKTREE_DOCS_OUT"
doxygen docs/Doxyfile
echo "API reference: $MKTREE_DOCS_OUT/html/index.html"
