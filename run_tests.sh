#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. Extra arguments go to CMake (CI passes
# -DCMAKE_BUILD_TYPE=Release -DNMV_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")"
bash ./build.sh build "$@"
ctest --test-dir build --output-on-failure -j"$(nproc)"
