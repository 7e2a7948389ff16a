#!/usr/bin/env bash
# Set up, build and run every test headless: the suite, then the same suite
# built with the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --all

# The plain run under the most common desktop locale (the sanitizer run keeps
# the caller's): the tests must pass whatever a desktop's locale is, and
# Qt follows these variables whether or not the C library has the locale.
cd build
LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 LANGUAGE=en_US \
    QT_QPA_PLATFORM=offscreen ../scripts/in-private-network.sh ctest --output-on-failure -j"$(nproc)"
cd ..

scripts/test-sanitizers.sh
