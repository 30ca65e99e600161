#!/usr/bin/env bash
# Runs the Google Benchmark programs of two builds in the same session, one after the other
# per program, and prints the median CPU time of every benchmark side by side, so that a change
# is measured against its parent on the same machine under the same load.
# Usage: [PROGRAMS="nmv_render_bench ..."] bench/compare_builds.sh OLD_BUILD NEW_BUILD [REPETITIONS]
#   (both configured with -DNMV_BUILD_BENCH=ON, best -DCMAKE_BUILD_TYPE=Release)
set -euo pipefail
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
reps="${3:-5}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

programs="${PROGRAMS:-nmv_load_bench nmv_reader_speed_bench nmv_render_bench nmv_spectra_bench nmv_ui_bench}"
export QT_QPA_PLATFORM=offscreen

medians() {  # program binary -> "name cpu_time unit" lines
  "$1" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    --benchmark_format=json 2>/dev/null |
    python3 -c '
import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        print(b["run_name"].replace(" ", "_"), b["cpu_time"], b["time_unit"])'
}

printf '%-58s %14s %14s %8s\n' benchmark "old cpu" "new cpu" "new/old"
for p in $programs; do
  [ -x "$old/bench/$p" ] && [ -x "$new/bench/$p" ] || { echo "($p missing in a build)"; continue; }
  if ! medians "$old/bench/$p" > old.txt || ! medians "$new/bench/$p" > new.txt; then
    echo "($p failed in a build)"
    continue
  fi
  join <(sort old.txt) <(sort new.txt) |
    awk '{printf "%-58s %11.4g %-2s %11.4g %-2s %8.2f\n", $1, $2, $3, $4, $5, ($2 > 0 ? $4 / $2 : 0)}'
done
