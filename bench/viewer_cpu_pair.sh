#!/usr/bin/env bash
# CPU of two viewer builds side by side, in one run: both listen on one port
# in a private network namespace (only loopback, multicast routed to it) and
# draw on one display, so every record reaches both at the same moment and a
# machine that slows down slows both. For an idle phase, the station's real
# rate (a record every 2.5 s) and a flood, prints the cores each used and the
# ratio of B to A.
#   bench/viewer_cpu_pair.sh VIEWER_A VIEWER_B [BUILD_DIR]
# A is the baseline (an older build), B the one measured against it; the
# sender comes from BUILD_DIR (build by default).
# Settings: IDLE_SECONDS (20), REAL_SECONDS (240), RATES ("1000"),
# SECONDS_PER_RATE (20), PORT (5335), DISPLAY_MODE (xvfb, or offscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  echo "usage: $0 VIEWER_A VIEWER_B [BUILD_DIR]" >&2
  exit 2
fi
viewer_a=$(realpath "$1")
viewer_b=$(realpath "$2")
build=$(realpath "${3:-build}")

if [ -z "${PAIR_IN_NAMESPACE:-}" ]; then
  exec scripts/in-private-network.sh env PAIR_IN_NAMESPACE=1 "$0" "$viewer_a" "$viewer_b" "$build"
fi

idle=${IDLE_SECONDS:-20}
real=${REAL_SECONDS:-240}
rates=${RATES:-1000}
secs=${SECONDS_PER_RATE:-20}
port=${PORT:-5335}
group=231.31.31.31
source bench/viewer-session.sh

# Each viewer has settings of its own (same content), so neither reads or
# writes the other's.
start_viewer() { # binary, name
  local config=$work/config-$2
  mkdir -p "$config"
  cp -r "$XDG_CONFIG_HOME/skyglass" "$config/"
  XDG_CONFIG_HOME=$config "$1" >"$work/viewer-$2.log" 2>&1 &
  pids+=("$!")
}
start_viewer "$viewer_a" a
a=${pids[-1]}
start_viewer "$viewer_b" b
b=${pids[-1]}
sleep 5 # the first showing and its one-second timers settle

measure() { # label, then the command that makes the load (or sleep)
  local label=$1; shift
  local a0 b0 t0 a1 b1 t1
  a0=$(ticks "$a"); b0=$(ticks "$b"); t0=$(date +%s.%N)
  "$@" >/dev/null
  a1=$(ticks "$a"); b1=$(ticks "$b"); t1=$(date +%s.%N)
  awk -v l="$label" -v a=$((a1 - a0)) -v b=$((b1 - b0)) -v t0="$t0" -v t1="$t1" -v hz="$hz" 'BEGIN {
    dt = t1 - t0
    printf "%-12s A %.4f cores   B %.4f cores   B/A %s   (%d and %d ticks in %.0f s)\n", l,
           a / hz / dt, b / hz / dt, (a > 0 ? sprintf("%.3f", b / a) : "-"), a, b, dt }'
}

echo "display: $mode; A = $viewer_a; B = $viewer_b"
measure idle sleep "$idle"
measure "real 0.4/s" "$build/bench/flood_sender" "$group" "$port" 0.4 "$real"
for r in $rates; do
  sleep 2
  measure "$r/s" "$build/bench/flood_sender" "$group" "$port" "$r" "$secs"
done
for v in "$a" "$b"; do
  kill -0 "$v" 2>/dev/null || { echo "a viewer ended early:"; cat "$work"/viewer-*.log; exit 1; }
done
