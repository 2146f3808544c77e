#!/usr/bin/env bash
# Fails when a C++ file that changed is not formatted as .clang-format says.
#   scripts/check-format.sh [BASE]
# The changed files are those that differ between BASE and the working tree (what a branch adds,
# committed or not). Without BASE it is where the checkout left main (the merge base with
# origin/main, or else with main); on main itself, where that base is the checkout, it is the
# previous commit, so that a merge is checked for everything it brings. A clone without either
# (a shallow clone of one commit) has nothing to compare with and is skipped.
# Only the changed files are read, so the check takes a moment whatever the size of the tree.
set -euo pipefail
cd "$(dirname "$0")/.."

base_of_checkout() {
  local main base
  for main in origin/main main; do
    git rev-parse -q --verify "$main^{commit}" >/dev/null || continue
    base=$(git merge-base "$main" HEAD 2>/dev/null) || continue
    if [ "$base" != "$(git rev-parse HEAD)" ]; then
      echo "$base"
      return
    fi
    break
  done
  git rev-parse -q --verify "HEAD~1^{commit}" || true
}

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check-format: not a git checkout, skipped"
  exit 0
fi
base=${1:-$(base_of_checkout)}
if [ -z "$base" ]; then
  echo "check-format: no commit to compare with (a clone of one commit), skipped"
  exit 0
fi
# On a fresh machine this is the first step of CI, before anything else installs clang-format.
bash scripts/install-deps.sh
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is missing; scripts/install-deps.sh installs it" >&2
  exit 1
fi

mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no C++ file changed since $(git rev-parse --short "$base")"
  exit 0
fi
echo "check-format: ${#files[@]} file(s) changed since $(git rev-parse --short "$base")"
clang-format --dry-run -Werror "${files[@]}"
