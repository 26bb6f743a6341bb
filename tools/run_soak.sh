#!/usr/bin/env bash
# The long random-key soak: builds vtr-soak with AddressSanitizer and
# UndefinedBehaviorSanitizer in its own build directory, splits a range of
# seeds over a few processes and prints each process's total and the sum.
# Fails if any seed breaks a check; its folder (with the replay script and
# the log) is kept under BUILD_DIR/soak-work.
#
# usage: tools/run_soak.sh [BUILD_DIR] [FIRST-LAST] [KEYS_PER_SEED] [PROCESSES]
#        (defaults: build-soak, 1-1000, 2500, 4)
# VTR_BUILD_JOBS=N: compile jobs (default: one per processor).
# CC, CXX: the compilers (default clang if installed; a build directory
#        keeps the compilers it was first made with).
set -euo pipefail

src="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build-soak}"
seeds="${2:-1-1000}"
keys="${3:-2500}"
procs="${4:-4}"
first="${seeds%-*}"
last="${seeds#*-}"
if ! [[ "$first" =~ ^[0-9]+$ && "$last" =~ ^[0-9]+$ && "$keys" =~ ^[0-9]+$ && "$procs" =~ ^[0-9]+$ ]] ||
   [ "$last" -lt "$first" ] || [ "$procs" -lt 1 ]; then
  echo "usage: tools/run_soak.sh [BUILD_DIR] [FIRST-LAST] [KEYS_PER_SEED] [PROCESSES]" >&2
  exit 2
fi

# clang when there is one: its UndefinedBehaviorSanitizer also checks every
# float-to-int conversion (GCC's leaves float-cast-overflow out).
# Its link-time optimised objects (the evaluation library) need lld.
link_flags=()
if [ -z "${CXX:-}" ] && command -v clang++ >/dev/null 2>&1; then
  export CC=clang CXX=clang++
  command -v ld.lld >/dev/null 2>&1 && link_flags=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
fi
mkdir -p "$build"
# _GLIBCXX_ASSERTIONS: an index outside a std::array (the framebuffer's
# pixels and text cells, every table of the state) stops the run, also
# where AddressSanitizer sees only memory of the same object.
if ! { cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVTR_SANITIZE=ON -DVTR_SDL=OFF \
         -DVTR_TESTS=OFF -DVTR_BENCH=OFF -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS "${link_flags[@]}" &&
       cmake --build "$build" -j "${VTR_BUILD_JOBS:-$(nproc)}" --target vtr-soak grid_picture; } \
     >"$build/soak-build.log" 2>&1; then
  tail -n 20 "$build/soak-build.log" >&2
  echo "run_soak: the build failed (log: $build/soak-build.log)" >&2
  exit 1
fi

work="$build/soak-work"
rm -rf "$work"
mkdir -p "$work"
count=$((last - first + 1))
[ "$procs" -gt "$count" ] && procs="$count"
per=$(((count + procs - 1) / procs))
start_time=$(date +%s)
pids=()
for ((p = 0; p < procs; ++p)); do
  a=$((first + p * per))
  b=$((a + per - 1))
  [ "$b" -gt "$last" ] && b="$last"
  [ "$a" -gt "$last" ] && break
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/vtr-soak" --seeds "$a-$b" --keys "$keys" --dir "$work/part$p" \
      --picture "$build/run/vtr.pic" >"$work/part$p.log" 2>&1 &
  pids+=("$!")
done

failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    failed=1
    grep -E 'FAILED|ERROR|runtime error|hung' "$work/part$i.log" | head -n 5 || tail -n 5 "$work/part$i.log"
  fi
done
elapsed=$(($(date +%s) - start_time))

# The sum of the processes' totals.
awk -v secs="$elapsed" -v procs="${#pids[@]}" '
  /^total:/ {
    seeds += $2; keys += $4; passes += $6; polls += $8; checks += $10; saves += $13; bad += $(NF - 1)
  }
  END {
    printf "soak: %d seeds, %d keys, %d passes, %d polls, %d screen-identity checks, %d save-load checks, " \
           "%d processes, %d s wall time, %d failed\n", seeds, keys, passes, polls, checks, saves, procs, secs, bad
  }' "$work"/part*.log

if [ "$failed" -ne 0 ]; then
  echo "run_soak: a seed failed; logs and replay scripts in $work" >&2
  exit 1
fi
