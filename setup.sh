#!/usr/bin/env bash
# Installs the Debian packages nmv needs (as root), or prints the apt-get line and stops.
set -euo pipefail
PACKAGES="g++ cmake make pkg-config qt6-base-dev libjpeg-dev libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev libeigen3-dev libopenblas-dev liblapacke-dev qt6-svg-dev libavcodec-dev libavformat-dev libswscale-dev libavutil-dev fonts-dejavu-core giflib-tools imagemagick xvfb chromium clang-14 libclang-rt-14-dev"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq $missing
  else
    echo "nmv needs these Debian packages. Install them with:"
    echo "  sudo apt-get install -y$missing"
    exit 1
  fi
fi
