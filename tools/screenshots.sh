#!/usr/bin/env bash
# Takes the README's screenshots: runs the real viewer on the bundled example under Xvfb,
# drives it with xdotool as a user would, and saves the PNGs in docs/.
# Usage: bash tools/screenshots.sh [BUILD_DIR]   (default build/; needs xvfb, xdotool, imagemagick)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build="${1:-build}"
case "$build" in /*) nmv="$build/app/nmv" ;; *) nmv="$root/$build/app/nmv" ;; esac
[ -x "$nmv" ] || { echo "no $nmv: build first (bash build.sh $build)"; exit 1; }
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install xvfb xdotool imagemagick)"; exit 1; }
done

work=$(mktemp -d)
display=":$((90 + RANDOM % 9))"
Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
viewer=""
cleanup() {
  [ -n "$viewer" ] && kill "$viewer" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY="$display" XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/nmv" "$work/run" "$root/docs"
sleep 1

# Waits until a window whose title matches $1 exists and prints its id.
window() {
  for _ in $(seq 50); do
    if id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "$id" ]; then
      echo "$id"
      return
    fi
    sleep 0.2
  done
  echo "no window \"$1\"" >&2
  exit 1
}

# Starts the viewer on the example, presses Plot and waits for the picture.
start() {
  (cd "$work/run" && exec "$nmv" "$root/examples/chfclbrf.inp") &
  viewer=$!
  main=$(window "Specify the parameters")
  sleep 1
  # The main form goes to the bottom right corner, clear of the molecule; its Plot button sits
  # at its bottom left.
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool windowmove "$main" $((1600 - WIDTH)) $((1000 - HEIGHT))
  sleep 0.5
  xdotool mousemove --window "$main" 48 $((HEIGHT - 38)) click 1
  sleep 2
  # Xvfb has no window manager to maximise the plot window: size it to the screen by hand.
  plot=$(window "press <m>|Press <esc>")
  xdotool windowsize "$plot" 1600 1000
  sleep 1
}

stop() {
  kill "$viewer" 2>/dev/null || true
  wait "$viewer" 2>/dev/null || true
  viewer=""
}

# Main form in front of the plot window.
shot_with_main_form() {
  xdotool windowraise "$main"
  sleep 0.5
  import -window root "$root/docs/$1"
}

# 1: the standard picture.
start
shot_with_main_form viewer-standard.png
# 2: the kinetic-energy view (key e in the plot window).
xdotool key e
sleep 1
import -window root "$root/docs/viewer-kinetic-energy.png"
stop

# 3: a user-defined picture with plastic arrows (the options as vimo.scr stores them).
printf '%s\r\n' 1 1 1 0 0 16316664 0 4227327 65535 16711935 0 0 0 \
  2 6 3 3 1 1 5 1 -9999 9999 1 1 4 3 3 > "$XDG_CONFIG_HOME/nmv/vimo.scr"
start
shot_with_main_form viewer-user-defined.png
stop

# 4: the spectrum window beside the picture: tick "Draw Spectrum" (which opens the spectrum
# dialog), OK there reads file.tab of the load, and Plot draws both.
rm -f "$XDG_CONFIG_HOME/nmv/vimo.scr"
start
xdotool windowraise "$main"
sleep 0.5
xdotool mousemove --window "$main" 238 $((HEIGHT - 85)) click 1
dialog=$(window "Spectrum Specification")
xdotool windowfocus "$dialog"
xdotool key Return
sleep 1
xdotool mousemove --window "$main" 48 $((HEIGHT - 38)) click 1
sleep 2
import -window root "$root/docs/viewer-spectrum.png"
stop
echo "screenshots in docs/"
