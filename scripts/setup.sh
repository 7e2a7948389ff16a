#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then
# configures and builds into build/. Safe to run again: it does only what is left.
#   scripts/setup.sh           the viewer alone (what scripts/run.sh needs)
#   scripts/setup.sh --all     the viewer, the tests and the benchmarks
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build qt6-base-dev libjpeg-dev libgif-dev libcurl4-openssl-dev libgl1-mesa-dri fonts-dejavu-core fonts-dejavu-extra)
# The viewer loads libcurl at its first download rather than linking it: the
# headers build it, the run-time library (libcurl4) is what the download needs.
packages+=(libcurl4)
# The browser and movie windows: the web engine, the media framework and the
# GStreamer plugins that play the usual web-camera files (MJPEG, VP8/VP9,
# Theora through base and good; H.264 through libav). Without the base
# plugins the media framework crashes at its first file.
packages+=(qt6-webengine-dev qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav)
targets=(--target skyglass)
if [ "${1:-}" = "--all" ]; then
  # iproute2 sets up the tests' private network; the benchmarks need their library.
  # gstreamer1.0-tools writes the short clips the movie tests play; xvfb and
  # xauth give the media smoke test an X server to run under as well.
  packages+=(iproute2 libbenchmark-dev gstreamer1.0-tools xvfb xauth)
  targets=()
fi
scripts/ensure-packages.sh "${packages[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" "${targets[@]}"
