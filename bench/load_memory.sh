#!/usr/bin/env bash
# Peak memory of `nmv info` on the 500-atom, 1500-mode S-matrix file, against the model's size.
# Usage: bench/load_memory.sh BUILD_DIR
set -euo pipefail
build="${1:-build}"
file="${TMPDIR:-/tmp}/nmv_bench_500x1500f.inp"
[ -f "$file" ] || "$build/tools/nmv_make_example" synthetic 500 1500 "$file"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
peak_kb=$(/usr/bin/time -f '%M' "$OLDPWD/$build/app/nmv" info "$file" 2>&1 >/dev/null | tail -n 1)
# CartDisp and ForceConst (3N+1) x (M+1) float32 dominate the model.
model_kb=$(( (2 * 1501 * 1501 * 4 + 1501 * 3 * 4) / 1024 ))
echo "file: $(stat -c %s "$file") bytes"
echo "peak RSS: ${peak_kb} kB; model: ${model_kb} kB; ratio: $(awk "BEGIN{printf \"%.2f\", $peak_kb/$model_kb}")"
