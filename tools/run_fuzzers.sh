#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/*.cpp) with clang in their own
# build directory, with the whole engine instrumented for coverage and
# built with AddressSanitizer and UndefinedBehaviorSanitizer, then runs each
# target for a few seconds from a seed corpus. Fails if a target finds a
# crash; the input that caused it is left in BUILD_DIR/fuzz-artifacts.
#
# usage: tools/run_fuzzers.sh [BUILD_DIR] [SECONDS_PER_TARGET]
#        (defaults: build-fuzz, 5)
set -euo pipefail

src="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build-fuzz}"
seconds="${2:-5}"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "run_fuzzers: clang++ is missing (Debian: apt-get install clang)" >&2
  exit 1
fi

CC=clang CXX=clang++ cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVTR_FUZZ=ON -DVTR_SANITIZE=ON -DVTR_SDL=OFF -DVTR_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null

targets=()
for f in "$src"/tests/fuzz/*.cpp; do
  targets+=("$(basename "$f" .cpp)")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "run_fuzzers: no fuzz targets in tests/fuzz" >&2
  exit 1
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" grid_picture

# Seeds: the files each parser meets in real use.
seeds="$build/fuzz-seeds"
rm -rf "$seeds"
mkdir -p "$seeds/fuzz_config_file" "$seeds/fuzz_grid_picture" "$seeds/fuzz_key_script"
cp "$src/run/vtr.cfg" "$seeds/fuzz_config_file/default.cfg"
printf '300, 50, "C:\\NETS\\", E, 5, 10, 9, 10, 12, 7\n' >"$seeds/fuzz_config_file/full.cfg"
printf '2.99792D2\n0\n"unclosed\n i -1 99 1e999\n' >"$seeds/fuzz_config_file/odd.cfg"
cp "$build/run/vtr.pic" "$seeds/fuzz_grid_picture/vtr.pic"
head -c 4000 "$build/run/vtr.pic" >"$seeds/fuzz_grid_picture/short.pic"
cp "$src"/tests/scripts/*.keys "$seeds/fuzz_key_script/" 2>/dev/null || true
printf '{mouse 5 -3 1}{idle 2}{repeat Up 40}{F5}{png a.png}{state b.json}{LBrace}\n' \
  >"$seeds/fuzz_key_script/directives.keys"

failed=()
for t in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$t"
  artifacts="$build/fuzz-artifacts"
  mkdir -p "$corpus" "$artifacts"
  extra=()
  [ -d "$seeds/$t" ] && extra+=("$seeds/$t")
  maxlen=4096
  [ "$t" = fuzz_grid_picture ] && maxlen=70000
  echo "== $t: $seconds s"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/tests/$t" -max_total_time="$seconds" -max_len="$maxlen" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/$t-" \
      "$corpus" "${extra[@]}" 2>"$build/$t.log"; then
    tail -n 40 "$build/$t.log"
    failed+=("$t")
  else
    grep -E '^(Done|stat::number_of_executed_units)' "$build/$t.log" || true
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "run_fuzzers: crashes found by: ${failed[*]} (inputs in $build/fuzz-artifacts)" >&2
  exit 1
fi
echo "run_fuzzers: all ${#targets[@]} targets ran $seconds s without a crash"
