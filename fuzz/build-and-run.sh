#!/usr/bin/env bash
# Builds the fuzz targets (record, settings, picture, history, font text,
# answer, strike file, count file) with clang (libFuzzer, address and
# undefined-behaviour sanitizers) and runs each for a bounded time.
#   fuzz/build-and-run.sh [seconds per target, default 25]
# Binaries, the growing corpus and any crash inputs go to $FUZZ_BUILD_DIR
# (default /tmp/skyglass-fuzz); the seeds in fuzz/corpus/ are only read.
# Exits non-zero when a target finds a fault; its input is left beside the
# binaries as <target>-crash-*, -timeout-* or -oom-*.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-25}
out=${FUZZ_BUILD_DIR:-/tmp/skyglass-fuzz}

scripts/ensure-packages.sh clang-14 libclang-rt-14-dev pkg-config qt6-base-dev libjpeg-dev libgif-dev

mkdir -p "$out"
# Qt is built with g++; its headers and libraries work with clang as they are.
# Qt's headers insist on position-independent code.
read -r -a qt <<<"$(pkg-config --cflags --libs Qt6Core Qt6Gui Qt6Widgets)"
flags=(-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Isrc)
common=(src/platform/apperror.cpp src/platform/screenfit.cpp src/platform/numbers.cpp src/platform/textcodec.cpp)

echo "Building the fuzz targets in $out"
clang++-14 "${flags[@]}" -o "$out/fuzz_record" fuzz/fuzz_record.cpp src/shared/weatherrecord.cpp src/shared/displaytexts.cpp src/shared/units.cpp \
  "${common[@]}" "${qt[@]}" &
record_build=$!
clang++-14 "${flags[@]}" -o "$out/fuzz_settings" fuzz/fuzz_settings.cpp src/platform/inifile.cpp src/platform/atomicfile.cpp src/platform/textfiles.cpp \
  "${common[@]}" "${qt[@]}" &
settings_build=$!
clang++-14 "${flags[@]}" -o "$out/fuzz_picture" fuzz/fuzz_picture.cpp src/platform/pictureloader.cpp \
  src/platform/apperror.cpp src/platform/screenfit.cpp "${qt[@]}" -ljpeg -lgif &
picture_build=$!
# The history decoder and the chart arithmetic walk 44,641 minutes per input: with every comparison traced and
# std::array's accessors left out of line they held the target to a few hundred runs a second. Edge coverage,
# ASan and UBSan stay.
(
  for f in historyfiles historychart; do
    clang++-14 "${flags[@]/-O1/-O2}" -fsanitize=fuzzer-no-link -fno-sanitize-coverage=trace-cmp -c \
      -o "$out/$f.o" "src/sidewindows/$f.cpp" $(pkg-config --cflags Qt6Core)
  done
  clang++-14 "${flags[@]}" -o "$out/fuzz_history" fuzz/fuzz_history.cpp "$out/historyfiles.o" "$out/historychart.o" \
    src/shared/units.cpp src/platform/textfiles.cpp src/platform/atomicfile.cpp "${common[@]}" "${qt[@]}"
) &
history_build=$!
clang++-14 "${flags[@]}" -o "$out/fuzz_fonttext" fuzz/fuzz_fonttext.cpp src/customscreen/fonttext.cpp \
  src/customscreen/fontdescription.cpp src/platform/designfont.cpp "${common[@]}" "${qt[@]}" &
fonttext_build=$!
clang++-14 "${flags[@]}" -o "$out/fuzz_answer" fuzz/fuzz_answer.cpp src/customscreen/tagexchange.cpp \
  src/platform/checkedwrite.cpp src/platform/atomicfile.cpp src/platform/textfiles.cpp "${common[@]}" "${qt[@]}" &
answer_build=$!
clang++-14 "${flags[@]}" -o "$out/fuzz_strikes" fuzz/fuzz_strikes.cpp src/sidewindows/strikesplitter.cpp \
  src/sidewindows/strikeplot.cpp src/platform/textfiles.cpp src/platform/atomicfile.cpp "${common[@]}" "${qt[@]}" &
strikes_build=$!
clang++-14 "${flags[@]}" -o "$out/fuzz_countfile" fuzz/fuzz_countfile.cpp src/sidewindows/countfile.cpp \
  src/platform/textfiles.cpp src/platform/atomicfile.cpp "${common[@]}" "${qt[@]}" &
countfile_build=$!
wait "$record_build"
wait "$history_build"
wait "$settings_build"
wait "$picture_build"
wait "$fonttext_build"
wait "$answer_build"
wait "$strikes_build"
wait "$countfile_build"

status=0
run() {
  local name=$1 maxlen=$2
  mkdir -p "$out/corpus-$name"
  echo "== fuzz_$name for ${seconds}s"
  # The first corpus folder receives new inputs, so the seeds stay as they are.
  if ! "$out/fuzz_$name" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len="$maxlen" \
      -print_final_stats=1 -artifact_prefix="$out/$name-" "$out/corpus-$name" "fuzz/corpus/$name"; then
    echo "fuzz_$name FOUND A FAULT (input in $out/$name-*)"
    status=1
  fi
}
# Records longer than the 32,767 characters the parser splits are in reach.
run record 40000
run settings 8192
run picture 65536
run history 4096
run fonttext 512
# Past the 64 KiB the answer is read to.
run answer 80000
run strikes 8192
run countfile 4096
exit $status
