#!/usr/bin/env bash
# Set up, build and run every test headless.
#
# The tests start the multicast listener, and joining a group sends membership
# reports out of every real interface. So the suite runs inside a private
# network namespace that has only loopback, with multicast routed to it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

ns=(unshare -n)
[ "$(id -u)" -eq 0 ] || ns=(unshare -rn)
"${ns[@]}" bash -c '
  set -e
  ip link set lo up
  ip route add 224.0.0.0/4 dev lo
  cd build
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
'
