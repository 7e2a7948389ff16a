#!/usr/bin/env bash
# Prints which folder of src/ includes which, with the number of include
# lines, and fails when a folder includes one above it. The layers, from the
# top: main.cpp, viewer, the two window folders (side by side: neither may
# include the other), shared, platform, instruments.
#   scripts/include-graph.sh [source folder, default src]
set -euo pipefail
src=${1:-$(dirname "$0")/../src}

rank() {
  case $1 in
    main.cpp) echo 0 ;;
    viewer) echo 1 ;;
    sidewindows | customscreen) echo 2 ;;
    shared) echo 3 ;;
    platform) echo 4 ;;
    instruments) echo 5 ;;
    forms) echo 6 ;;
    *) echo 9 ;;
  esac
}

edges=$(
  cd "$src"
  grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+/[^"]+"' --include='*.h' --include='*.cpp' . |
    sed -E 's|^\./||; s|^([^/:]+)/[^:]*:.*"([^/"]+)/[^"]*".*$|\1 \2|; s|^main\.cpp:.*"([^/"]+)/[^"]*".*$|main.cpp \1|' |
    awk '$1 != $2' | sort | uniq -c | awk '{ print $2, $3, $1 }'
)

status=0
while read -r from to count; do
  [ -n "$from" ] || continue
  note=
  if [ "$(rank "$from")" -ge "$(rank "$to")" ]; then
    note='  <- not below'
    status=1
  fi
  echo "$from -> $to ($count)$note"
done <<<"$edges"
exit $status
