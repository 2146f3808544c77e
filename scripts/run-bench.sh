#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each; every one but scale_bench (how our operations
# grow from 10,000 to 10,000,000 nodes) prints its figures beside the same work done with Qt's
# item views in the same run, with the ratio ours / Qt's. The whole run is also written to
# docs/benchmarks.md (the README links to it), with the machine it ran on.
# The peer table ("peers") puts our tree beside the tree widgets of other toolkits whose development
# packages are installed (bench/peers), one column each with the ratio ours / theirs.
#   scripts/run-bench.sh [benchmark name...]   (default: all of them)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The peers' development packages, where they can be installed; a peer without its package has no
# column in the peer table.
peer_packages=(libfltk1.3-dev libgtk-4-dev libwxgtk3.2-dev)
for package in "${peer_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" && continue
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$package" \
      >/dev/null 2>&1 || echo "run-bench: $package cannot be installed here; its peer is left out"
  fi
done
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(tree_bench model_bench files_bench siblings_bench input_bench accessibility_bench scale_bench peers)
# A build folder configured before a peer's package came finds it only when configured again.
[ ! -f build-bench/CMakeCache.txt ] || cmake build-bench >/dev/null
bash scripts/build.sh bench --target "${targets[@]}"
export QT_QPA_PLATFORM=offscreen
report=docs/benchmarks.md
{
  echo "# Benchmark results"
  echo
  echo "Written by \`scripts/run-bench.sh\` on $(date -u +%Y-%m-%d), Release build, on a machine"
  echo "with $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'))"
  echo "and Qt $(qmake6 -query QT_VERSION 2>/dev/null || echo 6). Each table is one run; a ratio is"
  echo "our time divided by Qt's in the same process (below 1: we are faster or smaller)."
} >"$report.tmp"
# Each peer program prints the rows of bench/peers/PeerWork.h in the same order, a key and a value
# a line; ours comes first, and every other built program gets a column. A value of ">" and a
# number is work the program stopped at that many milliseconds. A peer marked "display" opens one
# when it starts, so it runs on a virtual display of its own; a peer that fails has no column.
peer_table() {
  local dir=build-bench/bench tmp names="ours" files=() peer program display name
  local peers=(
    "fltk||Fl_Tree (FLTK $(fltk-config --version 2>/dev/null))"
    "gtk4||GtkTreeListModel (GTK $(pkg-config --modversion gtk4 2>/dev/null))"
    "wx|display|wxTreeCtrl (wx $(wx-config --version 2>/dev/null))"
  )
  tmp=$(mktemp -d)
  "$dir/peer_ours" >"$tmp/ours" 2>/dev/null
  files+=("$tmp/ours")
  for peer in "${peers[@]}"; do
    IFS='|' read -r program display name <<<"$peer"
    [ -x "$dir/peer_$program" ] || continue
    local run=("$dir/peer_$program")
    [ -z "$display" ] || ! command -v xvfb-run >/dev/null || run=(xvfb-run -a "${run[@]}")
    if ! "${run[@]}" >"$tmp/$program" 2>/dev/null || [ ! -s "$tmp/$program" ]; then
      echo "run-bench: peer_$program failed; its column is left out" >&2
      continue
    fi
    files+=("$tmp/$program")
    names+=$'\t'"$name"
  done
  awk -F'\t' -v names="$names" '
    FNR == 1 { file++ }
    { key[FNR] = $1; value[file, FNR] = $2; rows = FNR }
    # A value, or "> N s" for work stopped at N milliseconds.
    function shown(v) { return v ~ /^>/ ? sprintf("> %g s", substr(v, 2) / 1000) : sprintf("%.1f", v) }
    function ratio(ours, theirs) {
      return theirs ~ /^>/ ? sprintf("< %.2f", ours / substr(theirs, 2)) : sprintf("%.2f", ours / theirs)
    }
    END {
      columns = split(names, name, "\t")
      printf "%-28s %10s", "1,000,000 nodes", name[1]
      for (c = 2; c <= columns; c++) {
        width[c] = length(name[c] " (ratio)")
        printf " %*s", width[c], name[c] " (ratio)"
      }
      printf "\n"
      for (r = 1; r <= rows; r++) {
        printf "%-28s %10s", key[r], shown(value[1, r])
        for (c = 2; c <= columns; c++)
          printf " %*s", width[c], shown(value[c, r]) " (" ratio(value[1, r], value[c, r]) ")"
        printf "\n"
      }
      printf "(ratio: ours divided by the peer'"'"'s; below 1 means we are faster or smaller)\n"
    }' "${files[@]}"
  rm -r "$tmp"
}
for t in "${targets[@]}"; do
  echo "== $t"
  if [ "$t" = peers ]; then out=$(peer_table); else out=$("./build-bench/bench/$t" 2>/dev/null); fi
  echo "$out"
  printf '\n## %s\n\n```\n%s\n```\n' "$t" "$out" >>"$report.tmp"
done
mv "$report.tmp" "$report"
echo "written to $report"
