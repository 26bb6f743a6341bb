#!/usr/bin/env bash
# The browser test with everything it needs: Debian's chromium (installed
# when missing and run as root), puppeteer-core from npm (tests/web's
# package-lock.json, no browser download), the web program (make web) and
# the native vtr-replay and benchmark of an existing build.
#
#   bash tests/web/run_web_test.sh [NATIVE_BUILD]   (default: build)
#
# A run that fails leaves its pictures in NATIVE_BUILD/web_work/run-XXXXXX.
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:-build}
web=${WEB_BUILD:-build-web}

if [ ! -x "$native/vtr-replay" ]; then
  echo "run_web_test: $native/vtr-replay is missing (build the native programs first)" >&2
  exit 1
fi

chromium=${CHROMIUM:-/usr/bin/chromium}
if [ ! -x "$chromium" ]; then
  bash scripts/install-deps.sh web-test
fi
for tool in node npm; do
  if ! command -v "$tool" > /dev/null; then
    echo "run_web_test: $tool is missing (apt-get install nodejs npm)" >&2
    exit 1
  fi
done

# puppeteer-core drives the installed browser and downloads none.
export PUPPETEER_SKIP_DOWNLOAD=1
if [ ! -d tests/web/node_modules/puppeteer-core ] ||
   [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi

make web WEB_BUILD="$web" WEB_CMAKE_FLAGS="${WEB_CMAKE_FLAGS:-}"

bench=()
if [ -x "$native/bench/vtr_bench" ]; then
  # The evaluation time is compared with the native one only for an optimised build.
  build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$native/CMakeCache.txt" 2>/dev/null || true)
  bench=(--native-bench "$native/bench/vtr_bench" --native-build-type "${build_type:-none}")
fi
node tests/web/web_e2e.mjs --page "$web" --replay "$native/vtr-replay" \
  --work "$native/web_work" --chromium "$chromium" "${bench[@]}"
