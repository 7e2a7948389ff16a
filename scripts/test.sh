#!/usr/bin/env bash
# Set up, build and run every test headless: the suite, then the same suite
# built with the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --all

# The plain run under the most common desktop locale (the sanitizer run keeps
# the caller's, so CI sees two): the tests must pass whatever a desktop's
# locale is. Qt follows these variables whether or not the C library has the
# locale generated; they are set past the shell, which would only warn.
# Run as root (CI), the viewer opens web pages only with the engine's sandbox
# switched off by hand; the tests open pages of this machine only.
cd build
QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 ../scripts/in-private-network.sh \
    env LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 LANGUAGE=en_US ctest --output-on-failure -j"$(nproc)"
cd ..

scripts/test-sanitizers.sh
