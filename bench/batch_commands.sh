#!/usr/bin/env bash
# Whole-process times of the batch commands, side by side with ImageMagick in the same run.
# Usage: bench/batch_commands.sh BUILD_DIR [RUNS]   (BUILD_DIR built with -DNMV_BUILD_BENCH=ON)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs="${2:-5}"
example="$(cd "$(dirname "$0")/.." && pwd)/examples/chfclbrf.inp"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/tools/nmv_make_example" synthetic 100 300 mol100f.inp

# Median wall time of a command over $runs runs, in milliseconds.
median_ms() {
  local times=()
  for ((i = 0; i < runs; i++)); do
    local s e
    s=$(date +%s%N)
    "$@" >/dev/null 2>&1
    e=$(date +%s%N)
    times+=($(((e - s) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

nmv="$build/app/nmv"
"$nmv" render "$example" --format kvat --size 1024x768 -o frame.png 2>/dev/null
echo "nmv render, 100 atoms, 800x600 PNG:        $(median_ms "$nmv" render mol100f.inp --format kvat -o p.png) ms (target < 300)"
echo "nmv animate, 16 frames 800x600 GIF:         $(median_ms "$nmv" animate "$example" --format kvat -o a.gif) ms (target < 500)"
echo "nmv render, 1024x768 GIF (load+draw+encode): $(median_ms "$nmv" render "$example" --format kvat --size 1024x768 -o o.gif) ms"
# A vector page holds no raster: the largest --size costs about what a small one does.
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
if [ -x /usr/bin/time ]; then
  echo "nmv render, 800x600 SVG peak memory:       $(peak_kb "$nmv" render "$example" --format kvat -o s.svg) kB"
  echo "nmv render, 16384x16384 SVG peak memory:   $(peak_kb "$nmv" render "$example" --format kvat --size 16384x16384 -o l.svg) kB"
fi
if command -v convert >/dev/null; then
  echo "ImageMagick convert frame.png out.gif:       $(median_ms convert frame.png out.gif) ms (nmv target: at most a fifth)"
fi
