#!/usr/bin/env bash
# GIF writing time of nmv against ImageMagick's convert on the same pictures, side by side in one
# run: one 1024 x 768 mode picture, and 16 vibration frames of 800 x 600 as one animated GIF.
# Both sides are timed as whole processes (median wall time of RUNS runs); the in-process
# figures come from `nmv_bench` itself.
# Usage: bench/gif_vs_imagemagick.sh BUILD_DIR [RUNS]   (BUILD_DIR configured with
# -DNMV_BUILD_BENCH=ON and nmv_bench built)
set -euo pipefail
build="${1:-build}"
runs="${2:-5}"
bench="$build/bench/nmv_bench"
convert="${CONVERT:-convert}"
[ -x "$bench" ] || { echo "no $bench: build the target nmv_bench with -DNMV_BUILD_BENCH=ON" >&2; exit 1; }
command -v "$convert" >/dev/null || { echo "ImageMagick's convert is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-samples "$work"
"$convert" "$work/frame.bmp" "$work/frame.png"
"$convert" "$work/frame_aa.bmp" "$work/frame_aa.png"
for i in $(seq -w 0 15); do "$convert" "$work/frame$i.bmp" "$work/frame$i.png"; done

# Median wall time in milliseconds of running "$@" RUNS times.
median_ms() {
  local times=() start end
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{t[NR] = $1} END {print t[int((NR + 1) / 2)]}'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", (a > 0 ? b / a : 0)}'; }

# CPU time (user + system) in milliseconds of the last run, next to the wall times: on a busy
# machine the wall time of a short process is mostly waiting.
cpu_ms() {
  local TIMEFORMAT='%3U %3S'
  { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{printf "%d", ($1 + $2) * 1000}'
}

echo "$runs runs each, median wall time; CPU = user + system of one run"
for picture in frame frame_aa; do
  colours=$(identify -format '%k' "$work/$picture.png")
  nmv_ms=$(median_ms "$bench" --save-gif "$work/$picture.bmp" "$work/nmv.gif")
  im_ms=$(median_ms "$convert" "$work/$picture.png" "$work/im.gif")
  nmv_cpu=$(cpu_ms "$bench" --save-gif "$work/$picture.bmp" "$work/nmv.gif")
  im_cpu=$(cpu_ms "$convert" "$work/$picture.png" "$work/im.gif")
  echo "1024 x 768, $colours colours: nmv ${nmv_ms} ms (CPU ${nmv_cpu} ms)," \
    "ImageMagick ${im_ms} ms (CPU ${im_cpu} ms): nmv $(ratio "$nmv_ms" "$im_ms")x faster"
  echo "  pixels of nmv.gif unlike the picture: $(compare -metric AE "$work/$picture.png" "$work/nmv.gif" null: 2>&1)"
done

nmv_anim=$(median_ms "$bench" --save-animation "$work" "$work/nmv_anim.gif")
im_anim=$(median_ms "$convert" -delay 20 -loop 0 "$work"/frame??.png "$work/im_anim.gif")
nmv_cpu=$(cpu_ms "$bench" --save-animation "$work" "$work/nmv_anim.gif")
echo "16 x 800 x 600 animation: nmv ${nmv_anim} ms (CPU ${nmv_cpu} ms), ImageMagick ${im_anim} ms:" \
  "nmv $(ratio "$nmv_anim" "$im_anim")x faster"
echo "  nmv_anim.gif: $(identify -format '%T ' "$work/nmv_anim.gif" | wc -w) frames, delays" \
  "$(identify -format '%T ' "$work/nmv_anim.gif" | tr ' ' '\n' | sort -u | tr '\n' ' ')"
"$bench" --benchmark_filter='BM_(EncodeGifFrame|SaveGif|AnimatedGif)' --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'median|Benchmark'
