#!/usr/bin/env bash
# Reading a 7 MB Gaussian 09 frequency log (300 atoms, 894 modes, written by nmv_make_example in
# Gaussian's layout): `nmv info` as a whole process beside OpenBabel (`obabel -ig09 FILE -oxyz`)
# and cclib (`cclib.io.ccread`, the reader behind its ccread/ccget scripts), side by side in one
# run. Each command runs RUNS times (default 5) after one warm-up; the best and the median wall
# times are printed, and the ratios of the peers' medians to nmv's.
#
#   bench/gaussian_peers.sh BUILD_DIR [RUNS]
#
# Peers that are not installed are skipped with a message (Debian: apt-get install openbabel
# python3-cclib).
set -euo pipefail

build=${1:?usage: bench/gaussian_peers.sh BUILD_DIR [RUNS]}
runs=${2:-5}
build=$(cd "$build" && pwd)
nmv="$build/app/nmv"
make_example="$build/tools/nmv_make_example"
for exe in "$nmv" "$make_example"; do
  [[ -x $exe ]] || { echo "missing $exe: build the nmv and nmv_make_example targets" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log="$work/g09_300.log"
"$make_example" gaussian09 300 "$log"
echo "input: $log, $(stat -c %s "$log") bytes"

# Wall time of one run in seconds.
wall() {
  local start end
  start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
  end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'
}

declare -A median
measure() {
  local name=$1
  shift
  wall "$@" >/dev/null  # warm-up: page cache, shared libraries
  local times=()
  for ((i = 0; i < runs; i++)); do times+=("$(wall "$@")"); done
  local sorted
  sorted=$(printf '%s\n' "${times[@]}" | sort -g)
  local best med
  best=$(echo "$sorted" | head -1)
  med=$(echo "$sorted" | sed -n "$(((runs + 1) / 2))p")
  median[$name]=$med
  printf '%-8s best %7.3f s   median %7.3f s\n' "$name" "$best" "$med"
}

# nmv info writes its side files into the current folder.
cd "$work"
measure nmv "$nmv" info "$log"
if command -v obabel >/dev/null; then
  measure obabel obabel -ig09 "$log" -oxyz
else
  echo "obabel   not installed, skipped"
fi
python=/usr/bin/python3
if [[ -x $python ]] && "$python" -c 'import cclib' 2>/dev/null; then
  measure cclib "$python" -c 'import sys, cclib; cclib.io.ccread(sys.argv[1])' "$log"
else
  echo "cclib    not installed, skipped"
fi

for peer in obabel cclib; do
  [[ -n ${median[$peer]:-} ]] || continue
  awk -v p="$peer" -v a="${median[$peer]}" -v b="${median[nmv]}" \
    'BEGIN { printf "%s / nmv: %.1f x\n", p, a / b }'
done
