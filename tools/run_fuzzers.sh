#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/*.cpp) with clang in their own
# build directory, with the whole engine instrumented for coverage and
# built with AddressSanitizer and UndefinedBehaviorSanitizer (and the
# library's bounds checks of std::array and std::vector), then runs each
# target for a given time from its committed seed corpus
# (tests/fuzz/corpus/<target>/). New inputs go to a scratch corpus in the
# build directory, so the committed corpus changes only when asked for.
# Fails if a target finds a crash, a hang (an input running longer than
# 10 s) or a leak; the input that caused it is left in BUILD_DIR/fuzz-artifacts.
#
# usage: tools/run_fuzzers.sh [BUILD_DIR] [SECONDS_PER_TARGET] [TARGET...]
#        (defaults: build-fuzz, 5, every target)
# VTR_FUZZ_MERGE=1: afterwards, minimise the committed corpus together with
#        what the run found (libFuzzer -merge=1 over code edges) and write it back to
#        tests/fuzz/corpus/<target>/.
# VTR_FUZZ_JOBS=N: run N targets at the same time (default 1).
# VTR_BUILD_JOBS=N: compile jobs (default: one per processor).
set -euo pipefail

src="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build-fuzz}"
seconds="${2:-5}"
shift $(( $# < 2 ? $# : 2 ))

if ! command -v clang++ >/dev/null 2>&1; then
  echo "run_fuzzers: clang++ is missing (Debian: apt-get install clang)" >&2
  exit 1
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$src"/tests/fuzz/*.cpp; do
    [ -e "$f" ] && targets+=("$(basename "$f" .cpp)")
  done
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "run_fuzzers: no fuzz targets in tests/fuzz" >&2
  exit 1
fi

CC=clang CXX=clang++ cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVTR_FUZZ=ON -DVTR_SANITIZE=ON -DVTR_SDL=OFF -DVTR_TESTS=OFF -DVTR_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -D_GLIBCXX_ASSERTIONS" >/dev/null
cmake --build "$build" -j "${VTR_BUILD_JOBS:-$(nproc)}" --target "${targets[@]}"

# Longest input per target: whole picture files for the grid picture,
# a few kilobytes of text for the others.
max_len() {
  case "$1" in
    fuzz_grid_picture) echo 70000 ;;
    fuzz_touchstone | fuzz_load_file | fuzz_net_file | fuzz_net_round_trip) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

# Runs one target; prints its figures; returns non-zero on a finding.
run_one() {
  local t="$1" seeds="$src/tests/fuzz/corpus/$1" scratch="$build/fuzz-corpus/$1"
  local log="$build/$t.log" status=0
  mkdir -p "$scratch"
  local dirs=("$scratch")
  if [ -d "$seeds" ]; then
    dirs+=("$seeds")
  else
    echo "run_fuzzers: $t has no committed corpus ($seeds); starting from nothing" >&2
  fi
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/tests/$t" -max_total_time="$seconds" -max_len="$(max_len "$t")" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/$t-" \
      "${dirs[@]}" >"$log" 2>&1 || status=$?
  local execs
  execs="$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)"
  if [ "$status" -ne 0 ]; then
    echo "== $t: FINDING after ${execs:-?} executions"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -n 8
    return 1
  fi
  echo "== $t: $seconds s, ${execs:-?} executions, corpus $(ls "$seeds" 2>/dev/null | wc -l) committed + $(ls "$scratch" | wc -l) new, no findings"
  if [ "${VTR_FUZZ_MERGE:-0}" = 1 ]; then
    local merged="$build/fuzz-merged/$t"
    rm -rf "$merged" && mkdir -p "$merged"
    # Every input that reaches a code edge no earlier one reaches (hit
    # counts left out), so the committed corpus stays a few hundred files.
    "$build/tests/$t" -merge=1 -use_counters=0 -max_len="$(max_len "$t")" "$merged" "${dirs[@]}" \
      >"$build/$t.merge.log" 2>&1
    rm -rf "$seeds" && mkdir -p "$seeds" && cp "$merged"/* "$seeds"/
    echo "   $t: corpus minimised to $(ls "$seeds" | wc -l) files"
  fi
}

failed=()
jobs="${VTR_FUZZ_JOBS:-1}"
if [ "$jobs" -le 1 ]; then
  for t in "${targets[@]}"; do
    run_one "$t" || failed+=("$t")
  done
else
  declare -A pids=()
  for t in "${targets[@]}"; do
    run_one "$t" >"$build/$t.summary" 2>&1 &
    pids[$t]=$!
  done
  for t in "${targets[@]}"; do
    wait "${pids[$t]}" || failed+=("$t")
    cat "$build/$t.summary"
  done
fi

if [ ${#failed[@]} -ne 0 ]; then
  echo "run_fuzzers: findings by: ${failed[*]} (inputs in $artifacts, logs in $build/<target>.log)" >&2
  exit 1
fi
echo "run_fuzzers: all ${#targets[@]} targets ran $seconds s without a finding"
