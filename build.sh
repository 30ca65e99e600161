#!/usr/bin/env bash
# Sets up, then configures and builds nmv in build/ (or the folder given as $1 with extra flags).
set -euo pipefail
cd "$(dirname "$0")"
bash ./setup.sh
dir="${1:-build}"
shift || true
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > /dev/null
cmake --build "$dir" -j"$(nproc)"
