#!/usr/bin/env bash
# Sets up, builds and runs nmv on the bundled example (a chiral CHFClBr S-matrix file).
set -euo pipefail
cd "$(dirname "$0")"
bash ./build.sh build
mkdir -p build/example-run
cd build/example-run
exec ../app/nmv info ../../examples/chfclbrf.inp
