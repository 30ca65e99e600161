#!/usr/bin/env bash
# Takes docs/report.png again: writes the web report of a file with the real program and
# photographs the page in headless Chromium, as a reader's browser shows it.
# Usage: bash tools/report_screenshot.sh [BUILD_DIR] [FILE]
#   (default build/ and the corpus's Gaussian 09 divinylbenzene, else the bundled example)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build="${1:-build}"
case "$build" in /*) nmv="$build/app/nmv" ;; *) nmv="$root/$build/app/nmv" ;; esac
[ -x "$nmv" ] || { echo "no $nmv: build first (bash build.sh $build)"; exit 1; }
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || { echo "needs chromium (apt-get install chromium)"; exit 1; }
file="${2:-$root/../shared/corpus/g09_dvb_raman.out}"
[ -f "$file" ] || file="$root/examples/chfclbrf.inp"
case "$file" in /*) ;; *) file="$root/$file" ;; esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Loading writes side files into the current folder: the work folder takes them. No saved plot
# options (a fresh config folder): the standard picture.
(cd "$work" && XDG_CONFIG_HOME="$work" "$nmv" report "$file" -o report.html)
sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)  # root may not use the sandbox
"$browser" --headless "${sandbox[@]}" --disable-gpu --hide-scrollbars --window-size=1280,1000 \
  --virtual-time-budget=3000 --screenshot="$work/report.png" "file://$work/report.html" \
  >/dev/null 2>&1
mv "$work/report.png" "$root/docs/report.png"
echo "wrote docs/report.png"
