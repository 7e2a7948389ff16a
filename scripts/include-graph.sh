#!/usr/bin/env bash
# Prints which folder of src/ includes which, with the number of include
# lines, and fails when a folder includes one above it. The layers, from the
# top: main.cpp, viewer, the two window folders (side by side: neither may
# include the other), shared, platform, instruments.
#   scripts/include-graph.sh [source folder, default src]
# Both forms of include count, "…" and <…>, and a path through ".." counts
# for the folder it lands in: a quoted name is looked for beside the including
# file first, as the compiler does, then under src/, the one include path.
# Names that lead to no folder of src/ (Qt's, the system's) are left out.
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
  folders=$(find . -mindepth 1 -maxdepth 1 -type d -printf '%f ')
  { grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*("[^"]+"|<[^>]+>)' --include='*.h' --include='*.cpp' . || true; } |
    awk -v folders="$folders" '
      BEGIN { n = split(folders, f, " "); for (i = 1; i <= n; i++) ours[f[i]] = 1 }
      # The path without "." and "..", or "" where it climbs out of src/.
      function norm(p,   n, parts, out, i, k, s) {
        n = split(p, parts, "/"); k = 0
        for (i = 1; i <= n; i++) {
          if (parts[i] == "" || parts[i] == ".") continue
          if (parts[i] == "..") { if (k == 0) return ""; k--; continue }
          out[++k] = parts[i]
        }
        s = ""
        for (i = 1; i <= k; i++) s = s (i > 1 ? "/" : "") out[i]
        return s
      }
      function readable(p,   r, line) { r = (getline line < p); close(p); return r >= 0 }
      {
        colon = index($0, ":")
        file = substr($0, 1, colon - 1); sub(/^\.\//, "", file)
        match(substr($0, colon + 1), /("[^"]+"|<[^>]+>)/)
        token = substr($0, colon + RSTART, RLENGTH)
        name = substr(token, 2, length(token) - 2)
        from = file; sub(/\/.*/, "", from)
        dir = file; if (!sub(/\/[^\/]*$/, "", dir)) dir = "."
        path = ""
        if (substr(token, 1, 1) == "\"") {
          beside = norm(dir "/" name)
          if (beside != "" && readable(beside)) path = beside
        }
        if (path == "") path = norm(name)
        if (index(path, "/") == 0) next
        to = path; sub(/\/.*/, "", to)
        if ((to in ours) && to != from) print from, to
      }' |
    sort | uniq -c | awk '{ print $2, $3, $1 }'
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
