#!/usr/bin/env bash
# The program left running as for a day, in one sitting: a record every 2.5 s
# by multicast, the custom screen open for the first half, then the graphs
# window with a span button pressed once a minute (longrun_driver). CPU and
# resident memory are read from /proc at the start, every minute and at the end.
#   bench/longrun.sh [BUILD_DIR]
# Settings: MINUTES (20), INTERVAL (sample period in s, 60), PORT (5334),
# DISPLAY_MODE (xvfb, or offscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")

if [ -z "${LONGRUN_IN_NAMESPACE:-}" ]; then
  exec scripts/in-private-network.sh env LONGRUN_IN_NAMESPACE=1 "$0" "$build"
fi

minutes=${MINUTES:-20}
interval=${INTERVAL:-60}
port=${PORT:-5334}
group=231.31.31.31
seconds=$((minutes * 60))
source bench/viewer-session.sh
mkdir -p "$work/program"

"$build/bench/longrun_driver" "$seconds" "$work/program" >"$work/driver.out" 2>"$work/driver.err" &
driver=$!
pids+=("$driver")
# Records from the first second to past the end; the driver ends the run.
"$build/bench/flood_sender" "$group" "$port" 0.4 $((seconds + 30)) >/dev/null &
pids+=("$!")

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

sleep 10 # first showing, history read, settled
t0=$(date +%s.%N); c0=$(ticks "$driver"); r0=$(rss "$driver")
tp=$t0; cp=$c0
echo "display: $mode; $minutes min; a record every 2.5 s; samples every $interval s"
printf '%8s %10s %10s\n' "t (s)" "cores" "RSS (MB)"
printf '%8.0f %10s %10.1f\n' 10 - "$(echo "$r0 / 1024" | bc -l)"
end=$(( $(date +%s) + seconds - 20 ))
while [ "$(date +%s)" -lt "$end" ] && kill -0 "$driver" 2>/dev/null; do
  left=$((end - $(date +%s)))
  sleep $((left < interval ? left : interval))
  kill -0 "$driver" 2>/dev/null || break
  t=$(date +%s.%N); c=$(ticks "$driver"); r=$(rss "$driver")
  awk -v t="$t" -v tp="$tp" -v t0="$t0" -v c="$c" -v cp="$cp" -v r="$r" -v hz="$hz" 'BEGIN {
    printf "%8.0f %10.4f %10.1f\n", t - t0 + 10, (c - cp) / hz / (t - tp), r / 1024 }'
  tp=$t; cp=$c
done
kill -0 "$driver" 2>/dev/null || { echo "the program ended early:"; cat "$work/driver.out" "$work/driver.err"; exit 1; }
t1=$(date +%s.%N); c1=$(ticks "$driver"); r1=$(rss "$driver")
awk -v t0="$t0" -v t1="$t1" -v c0="$c0" -v c1="$c1" -v r0="$r0" -v r1="$r1" -v hz="$hz" 'BEGIN {
  printf "average %.4f cores (%.2f %% of a core) over %.0f s; RSS start %.1f MB, end %.1f MB (%+.1f MB)\n",
         (c1 - c0) / hz / (t1 - t0), 100 * (c1 - c0) / hz / (t1 - t0), t1 - t0, r0 / 1024, r1 / 1024, (r1 - r0) / 1024 }'
wait "$driver" || true
echo "phases:"; cat "$work/driver.out"
[ -s "$work/driver.err" ] && { echo "driver messages:"; head -20 "$work/driver.err"; }
exit 0
