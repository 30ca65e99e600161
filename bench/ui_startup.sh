#!/usr/bin/env bash
# Time from starting `nmv` to its main form being mapped on screen, under a private Xvfb (or
# the display already set), five runs, with the CPU time used up to then.
# Usage: bench/ui_startup.sh BUILD_DIR
set -euo pipefail
build="${1:-build}"
nmv="$(cd "$build" && pwd)/app/nmv"
work="$(mktemp -d)"
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :97 -screen 0 1600x1200x24 >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:97
  sleep 1
fi
export XDG_CONFIG_HOME="$work/config"
cd "$work"
for run in 1 2 3 4 5; do
  start=$(date +%s.%N)
  "$nmv" &
  pid=$!
  # xwininfo in a tight loop: xdotool's --sync polls only twice a second.
  until xwininfo -name "Specify the parameters and load S-matrix from a file" 2>/dev/null |
    grep -q IsViewable; do :; done
  end=$(date +%s.%N)
  # CPU time the program used up to then (user + system, clock ticks of 1/100 s): on a busy
  # machine the wall time above also counts the waiting for a free core.
  cpu=$(awk '{print ($14 + $15) / 100}' "/proc/$pid/stat")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "run $run: main form on screen after $(echo "$end - $start" | bc) s (CPU ${cpu} s)"
done
