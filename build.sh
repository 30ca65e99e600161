#!/usr/bin/env bash
# Sets up, then configures and builds nmv in build/ (or the folder given as $1 with extra flags).
set -euo pipefail
cd "$(dirname "$0")"
bash ./setup.sh
dir="${1:-build}"
shift || true
launcher=()
# ccache, where the machine has it, makes rebuilds of unchanged files instant.
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" > /dev/null
cmake --build "$dir" -j"$(nproc)"
