# Sourced by the measuring scripts once they are inside the private network:
# a scratch folder removed at exit with every process listed in pids, the
# viewer's settings listening on $group:$port, and the display the viewer
# draws on (Xvfb, or offscreen with DISPLAY_MODE=offscreen or no Xvfb).
# Needs group and port set; sets work, pids, mode, hz and ticks().

mode=${DISPLAY_MODE:-xvfb}
command -v Xvfb >/dev/null || mode=offscreen

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/skyglass"
printf '[New units]\nserver=%s\nport=%s\n' "$group" "$port" >"$XDG_CONFIG_HOME/skyglass/crvviewer.ini"

if [ "$mode" = xvfb ]; then
  display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=("$!")
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
  export DISPLAY=$display QT_QPA_PLATFORM=xcb
else
  export QT_QPA_PLATFORM=offscreen
fi

# utime + stime in clock ticks (fields 14 and 15 of /proc/PID/stat).
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
