#!/usr/bin/env bash
# Sets up, builds and opens the viewer on the bundled example (a chiral CHFClBr S-matrix file).
set -euo pipefail
cd "$(dirname "$0")"
bash ./build.sh build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "nmv: the viewer needs a display (X11 or Wayland), and none is set here." >&2
  echo "Without a display, draw a mode of the example into a picture file instead:" >&2
  echo "  build/app/nmv render examples/chfclbrf.inp --mode 4 -o mode4.png" >&2
  exit 1
fi
mkdir -p build/example-run
cd build/example-run
exec ../app/nmv ../../examples/chfclbrf.inp
