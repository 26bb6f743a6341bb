#!/usr/bin/env bash
# Installs the Debian packages one purpose needs, and nothing else.
#
#   bash scripts/install-deps.sh [PURPOSE...]     (default: run)
#
# Each make target names the purposes it serves (make run: run; make test:
# run test peer; make web: web; ...), so a machine gets only what the work
# asked for. Packages already installed are left alone; as root the missing
# ones are installed with apt-get, otherwise the command to run is printed
# and the script fails. A new purpose is one more list below and its name
# in `purposes`.
set -euo pipefail

# The programs: compiler, build tools and the libraries they link.
run=(
  build-essential cmake pkg-config
  libsdl2-dev            # window, keyboard, mouse, sound
  console-setup-linux    # the 8x14 code page 437 console font
  libpng-dev zlib1g-dev  # PNG snapshots of the screen
  libcairo2-dev          # plots and PDF pages
  nlohmann-json3-dev     # JSON state dumps
  libcli11-dev           # the programs' command lines
)
# make test: GoogleTest and what the script, end-to-end and installation
# tests drive.
test=(
  python3 libgtest-dev
  xvfb xdotool xauth imagemagick  # end-to-end test of the window
  poppler-utils                   # end-to-end test: the print job's PDF page
  man-db desktop-file-utils       # installation test: manual pages, desktop entry
  locales-all                     # numbers under it_IT.UTF-8 and de_DE.UTF-8 (decimal comma)
  clang-format                    # the layout of the C++ files (.clang-format)
)
# make bench / bench-report: Google Benchmark; the report also times the
# window program under a virtual X server.
bench=(libbenchmark-dev python3 xvfb xdotool xauth)
# The peer comparison of vtr-eval (tools/peer_chain.py), in make test and
# in the benchmark report.
peer=(python3 python3-numpy python3-scikit-rf)
# The Python module vantiro (make python, make install, make deb), and pip
# or build making it from the source folder (pyproject.toml): the compiler
# and the libraries of the programs but the window.
python=(
  build-essential cmake pkg-config console-setup-linux libpng-dev zlib1g-dev libcairo2-dev nlohmann-json3-dev libcli11-dev
  pybind11-dev python3-dev python3-numpy
  python3-setuptools python3-wheel python3-pip python3-build  # pip install . and python3 -m build
)
# Its tests and examples under make test: pytest, scikit-rf, Dask, plots.
python_test=(python3-pytest python3-scikit-rf python3-distributed python3-dask python3-matplotlib
             locales-all)  # the module under it_IT.UTF-8 and de_DE.UTF-8
# tools/run_fuzzers.sh: libFuzzer.
fuzz=(clang libclang-rt-14-dev)
# make web: the browser program.
web=(emscripten)
# make test-web: the browser that runs it.
web_test=(chromium)
# make deb and its installation test (tests/install/package_test.sh).
package=(file dpkg-dev man-db lintian)

purposes=(run test bench peer python python-test fuzz web web-test package)

usage() {
  echo "usage: install-deps.sh [PURPOSE...]  (purposes: ${purposes[*]}; default run)" >&2
  exit 2
}

[ $# -eq 0 ] && set -- run
wanted=()
for purpose in "$@"; do
  case " ${purposes[*]} " in *" $purpose "*) ;; *) usage ;; esac
  declare -n list="${purpose//-/_}"
  wanted+=("${list[@]}")
  unset -n list
done

missing=()
for p in "${wanted[@]}"; do
  case " ${missing[*]} " in *" $p "*) continue ;; esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages ($*): ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
