#!/usr/bin/env bash
# The include check against small source trees, one include line each: which
# edge it prints and whether it fails. Every tree also holds the headers the
# line may name, so a name resolves as the compiler would find it.
#   tests/scripts/include-graph-cases.sh [scripts/include-graph.sh]
set -uo pipefail
check=${1:-$(dirname "$0")/../../scripts/include-graph.sh}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
# case name | including file | include line | edge printed ("" for none) | exit status
while IFS='|' read -r name file line edge status; do
  [ -n "$name" ] || continue
  tree="$scratch/$name"
  for header in viewer/mainform.h sidewindows/formgraphs.h customscreen/formcustom2.h \
    shared/viewerstate.h platform/inifile.h instruments/gauge.h shared/viewer/local.h; do
    mkdir -p "$tree/$(dirname "$header")"
    : >"$tree/$header"
  done
  mkdir -p "$tree/$(dirname "$file")"
  printf '%s\n' "$line" >"$tree/$file"
  out=$("$check" "$tree")
  got=$?
  if [ "$got" != "$status" ]; then
    echo "FAIL $name: exit $got, expected $status; printed:"
    echo "$out"
    failures=$((failures + 1))
  elif [ -n "$edge" ] && ! grep -qxF -- "$edge" <<<"$out"; then
    echo "FAIL $name: no line '$edge'; printed:"
    echo "$out"
    failures=$((failures + 1))
  elif [ -z "$edge" ] && [ -n "$out" ]; then
    echo "FAIL $name: expected no edge; printed:"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
done <<'CASES'
quoted down|viewer/a.cpp|#include "shared/viewerstate.h"|viewer -> shared (1)|0
quoted up|shared/a.cpp|#include "viewer/mainform.h"|shared -> viewer (1)  <- not below|1
angle down|sidewindows/a.cpp|#include <platform/inifile.h>|sidewindows -> platform (1)|0
angle up|shared/a.h|#include <viewer/mainform.h>|shared -> viewer (1)  <- not below|1
angle up, spaced|platform/a.cpp|  #  include<shared/viewerstate.h>|platform -> shared (1)  <- not below|1
sideways|sidewindows/a.cpp|#include <customscreen/formcustom2.h>|sidewindows -> customscreen (1)  <- not below|1
through dot-dot|instruments/a.cpp|#include "../shared/viewerstate.h"|instruments -> shared (1)  <- not below|1
main down|main.cpp|#include <viewer/mainform.h>|main.cpp -> viewer (1)|0
Qt header with a folder|shared/a.cpp|#include <QtCore/QString>||0
system header|shared/a.cpp|#include <sys/stat.h>||0
own folder|viewer/a.cpp|#include <viewer/mainform.h>||0
beside the including file first|shared/a.cpp|#include "viewer/local.h"||0
commented out|shared/a.cpp|// #include "viewer/mainform.h"||0
CASES

[ "$failures" -eq 0 ]
