#!/usr/bin/env bash
# Runs a command inside a private network namespace that has only loopback,
# with multicast routed to it.
#   scripts/in-private-network.sh command [args...]
#
# The tests start the multicast listener, and joining a group sends membership
# reports out of every real interface; here there is none to send them out of.
set -euo pipefail
ns=(unshare -n)
[ "$(id -u)" -eq 0 ] || ns=(unshare -rn)
exec "${ns[@]}" bash -c '
  set -e
  ip link set lo up
  ip route add 224.0.0.0/4 dev lo
  exec "$@"
' in-private-network "$@"
