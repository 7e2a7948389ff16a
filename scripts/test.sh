#!/usr/bin/env bash
# Set up, build and run every test headless: the suite, then the same suite
# built with the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --all

cd build
QT_QPA_PLATFORM=offscreen ../scripts/in-private-network.sh ctest --output-on-failure -j"$(nproc)"
cd ..

scripts/test-sanitizers.sh
