#!/usr/bin/env bash
# The C++ files keep the layout of .clang-format: clang-format (Debian's,
# the test purpose installs it) changes nothing in any of them.
#
#   clang_format_test.sh SOURCE-DIR
set -u
SRC=$(realpath "$1")
command -v clang-format >/dev/null || { echo "FAIL: clang-format is not installed (the test purpose installs it)"; exit 1; }
cd "$SRC" || exit 1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find src tests bench python web tools \( -name '*.cpp' -o -name '*.h' \) | sort)
fi
if ! report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  grep -oE '^[^:]+:[0-9]+' <<<"$report" | cut -d: -f1 | sort -u | head -20
  echo "FAIL: these files are not as clang-format lays them out (clang-format -i FILE)"
  exit 1
fi
echo "ok: ${#files[@]} C++ files as clang-format lays them out"
