#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. As root it runs
# apt-get; otherwise it prints the command to run and stops.
set -euo pipefail

packages=(
  build-essential cmake pkg-config python3
  libsdl2-dev            # window, keyboard, mouse, sound
  console-setup-linux    # the 8x14 code page 437 console font
  libpng-dev zlib1g-dev  # PNG snapshots of the screen
  libcairo2-dev          # plots and PDF pages
  nlohmann-json3-dev     # JSON state dumps
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev  # libFuzzer targets
  xvfb xdotool xauth imagemagick  # end-to-end test of the window
  poppler-utils          # end-to-end test: the print job's PDF page
  man-db desktop-file-utils  # installation test: manual pages, desktop entry
  file                   # make deb: the package's library dependencies
  python3-numpy python3-scikit-rf  # peer figures of the vtr-eval benchmark and test
  emscripten             # the browser program (make web)
)

missing=()
for p in "${packages[@]}"; do
  [[ "$p" == \#* ]] && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
