#!/usr/bin/env bash
# CPU of the viewer under a flood of changing records, side by side with a
# trivial Qt receiver of the same datagrams, in one run:
#   bench/flood_cpu.sh [BUILD_DIR]
# Both listen on one port in a private network namespace (only loopback,
# multicast routed to it); the viewer runs under Xvfb (DISPLAY_MODE=offscreen
# for the offscreen platform). For the idle phase and each rate the script reads
# both processes' CPU time from /proc and prints cores used and their ratio.
# Settings: RATES ("10 100 1000"), SECONDS_PER_RATE (10), PORT (5333), VIEWER (the
# viewer binary to measure, BUILD_DIR/skyglass by default: an older build for a before/after),
# BYTES (each record padded with short fields to this size, up to 65507; unset: the plain record).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")

if [ -z "${FLOOD_IN_NAMESPACE:-}" ]; then
  exec scripts/in-private-network.sh env FLOOD_IN_NAMESPACE=1 "$0" "$build"
fi

rates=${RATES:-10 100 1000}
secs=${SECONDS_PER_RATE:-10}
port=${PORT:-5333}
group=231.31.31.31
source bench/viewer-session.sh

"${VIEWER:-$build/skyglass}" >"$work/viewer.log" 2>&1 &
viewer=$!
pids+=("$viewer")
"$build/bench/trivial_receiver" "$group" "$port" >"$work/receiver.out" 2>&1 &
receiver=$!
pids+=("$receiver")
sleep 4 # the first showing and its one-second timers settle

measure() { # label, then the command that makes the load (or sleep)
  local label=$1; shift
  local v0 r0 t0 v1 r1 t1
  v0=$(ticks "$viewer"); r0=$(ticks "$receiver"); t0=$(date +%s.%N)
  "$@" >/dev/null
  v1=$(ticks "$viewer"); r1=$(ticks "$receiver"); t1=$(date +%s.%N)
  awk -v l="$label" -v v=$((v1 - v0)) -v r=$((r1 - r0)) -v t0="$t0" -v t1="$t1" -v hz="$hz" 'BEGIN {
    dt = t1 - t0; vc = v / hz / dt; rc = r / hz / dt
    printf "%-10s viewer %.3f cores   trivial receiver %.3f cores   ratio %s\n", l, vc, rc,
           (r > 0 ? sprintf("%.1f", vc / rc) : "-") }'
}

echo "display: $mode; $secs s per phase; port $port"
measure idle sleep "$secs"
for r in $rates; do
  measure "$r/s" "$build/bench/flood_sender" "$group" "$port" "$r" "$secs" ${BYTES:+"$BYTES"}
  sleep 1
done
kill -0 "$viewer" 2>/dev/null || { echo "the viewer ended early:"; cat "$work/viewer.log"; exit 1; }
kill "$receiver"; wait "$receiver" 2>/dev/null || true
echo "trivial receiver read $(cat "$work/receiver.out") datagrams"
