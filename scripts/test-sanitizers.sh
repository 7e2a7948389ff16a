#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs them. Only the test executables are built: the
# viewer and the benchmarks add nothing that the tests do not already run.
set -euo pipefail
cd "$(dirname "$0")/.."

flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DSKYGLASS_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$(nproc)" --target skyglass_tests

cd build-sanitize
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The X server run of the media smoke test stays with the plain build: under
# the sanitizer it stops in the X keyboard library, which copies a reply
# that is not NUL-terminated with strndup (correct, but what the strict
# string check reports), before any code of ours runs.
# As in the plain run: web pages as root only with the sandbox switched off by hand.
QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 ../scripts/in-private-network.sh ctest --output-on-failure -j"$(nproc)" \
  -E '^tst_mediasmoke_x11$'
