#!/usr/bin/env bash
# The Debian packages on this machine (run as root, as CI does): `make deb`
# builds vantiro (the programs) with the libraries of the programs as
# dependencies and, with the module, python3-vantiro; lintian finds no
# error and no warning in them; `apt-get install` of them puts exactly the
# installation's files under /usr, where the programs, the manual pages
# (through man's own database) and vtr-replay with the shipped grid picture
# work; `apt-get remove` takes every file away again. The installed vtr,
# started from another directory, runs in a new data directory with the
# shipped defaults.
#
#   package_test.sh SOURCE-DIR BUILD-DIR
set -u

SRC=$(realpath "$1")
BUILD=$(realpath "$2")
# shellcheck source=install_lib.sh
. "$SRC/tests/install/install_lib.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "FAIL: the package test installs a package: run it as root"
  exit 1
fi
for p in vantiro python3-vantiro; do
  if dpkg-query -W -f='${Status}' $p 2>/dev/null | grep -q "installed"; then
    echo "FAIL: $p is installed on this machine already; the test leaves it alone"
    exit 1
  fi
done

WORK=$(mktemp -d)
installed=0
packages=(vantiro)
cleanup() {
  [ $installed -eq 1 ] && apt-get remove -y -q "${packages[@]}" >/dev/null 2>&1
  rm -rf "$WORK"
}
trap cleanup EXIT

# --- make deb ---
env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make -s -C "$SRC" deb BUILD="$BUILD" >"$WORK/deb.log" 2>&1 ||
  { cat "$WORK/deb.log"; echo "FAIL: make deb"; exit 1; }
version=$(sed -n 's/.*kProgramVersion = "\(.*\)".*/\1/p' "$SRC/src/core/program_version.h")
deb=$BUILD/vantiro_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: make deb did not write $deb"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libpng16 libcairo2; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
debs=("$deb")
if [ -n "$(python_files /usr)" ]; then
  pydeb=$BUILD/python3-vantiro_${version}_$(dpkg --print-architecture).deb
  [ -f "$pydeb" ] || fail "make deb did not write $pydeb"
  pydepends=$(dpkg-deb -f "$pydeb" Depends)
  for dep in "python3 (>= " "python3 (<< " python3-numpy; do
    grep -qF "$dep" <<<"$pydepends" || fail "python3-vantiro does not depend on $dep: $pydepends"
  done
  dpkg-deb -c "$deb" | grep -q dist-packages && fail "the package vantiro holds the Python module"
  debs+=("$pydeb")
  packages+=(python3-vantiro)
fi
ok "make deb: ${debs[*]##*/}, vantiro depends on $depends"

# lintian: no error and no warning (informational tags are printed).
if command -v lintian >/dev/null; then
  lintian -I --tag-display-limit 0 "${debs[@]}" >"$WORK/lintian.txt" 2>&1
  grep -E '^[EW]: ' "$WORK/lintian.txt" && fail "lintian reports errors or warnings"
  grep -E '^I: ' "$WORK/lintian.txt" | sed 's/^/  lintian /'
  ok "lintian: no error and no warning"
else
  fail "lintian is not installed (the package purpose installs it)"
fi

programs=()
for p in vtr vtr-replay vtr-eval vtr-match; do
  [ -x "$BUILD/$p" ] && programs+=("$p")
done

# --- apt-get install ---
apt-get install -y -q "${debs[@]}" >"$WORK/apt.log" 2>&1 || { cat "$WORK/apt.log"; echo "FAIL: apt-get install"; exit 1; }
installed=1
installed_files /usr "${programs[@]}" >"$WORK/expected.txt"
dpkg -L "${packages[@]}" | while read -r f; do [ -z "$f" ] || [ -d "$f" ] || echo "$f"; done | sort >"$WORK/listed.txt"
diff -u "$WORK/expected.txt" "$WORK/listed.txt" || fail "the package holds other files than the installation"
# Slim images tell dpkg to leave manual pages out (path-exclude): then the
# pages are in the package but not on the disk.
man_excluded=0
if grep -qs '^path-exclude=*/usr/share/man' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; then
  man_excluded=1
  echo "note: dpkg leaves manual pages out on this machine; man is not checked"
fi
for f in $(cat "$WORK/expected.txt"); do
  [ $man_excluded -eq 1 ] && [[ "$f" == /usr/share/man/* ]] && continue
  [ -f "$f" ] || fail "$f is not on the disk"
done
for p in "${programs[@]}"; do
  out=$(cd / && "$p" --version 2>&1)
  [ "$out" = "$p $version" ] || fail "installed $p --version: '$out'"
  [ $man_excluded -eq 1 ] && continue
  page=$(man -w "$p" 2>&1)
  [ "$page" = "/usr/share/man/man1/$p.1.gz" ] || fail "man -w $p finds '$page'"
  MANWIDTH=80 man --warnings "$p" >/dev/null 2>"$WORK/man.err" && [ ! -s "$WORK/man.err" ] ||
    fail "man $p: $(cat "$WORK/man.err")"
done
for p in "${packages[@]}"; do
  zcat "/usr/share/doc/$p/changelog.gz" >"$WORK/changelog" 2>&1
  v=$(dpkg-parsechangelog -l "$WORK/changelog" -S Version 2>&1)
  [ "$v" = "$version" ] || fail "the changelog of $p (NEWS.md) begins with version '$v', not $version"
done
ok "apt-get install: the files, programs, manual pages and changelogs of ${programs[*]}"

# Debian's own python3 finds the module without a path of its own; the
# bytecode it writes there goes with the package.
if [ -n "$(python_files /usr)" ]; then
  out=$(cd / && env -u PYTHONPATH /usr/bin/python3 -c 'import vantiro; print(vantiro.__file__, vantiro.__version__)' 2>&1)
  [ "$out" = "/usr/lib/python3/dist-packages/vantiro/__init__.py $version" ] || fail "import vantiro: $out"
  ok "Debian's python3 imports the packaged module"
fi

# The installed vtr-replay, from another directory, with the shipped picture.
mkdir -p "$WORK/run" "$WORK/elsewhere"
cp /usr/share/vantiro/vtr.pic "$WORK/run/"
printf '299.792, 20, "", "E", 32, 32, 1, 2, 4, 56\r\n' >"$WORK/run/vtr.cfg"
printf '%s\n' '{Space}50{Enter}100{Enter}' 'II25{Enter}X-30{Enter}' '{F8}L0.0875352{Enter}S' \
  '{F8}C31.831{Enter}P' '{F6}{F6}{idle 5}' >"$WORK/design.keys"
(cd "$WORK/elsewhere" && vtr-replay --dir ../run --state final.json ../design.keys) >"$WORK/replay.log" 2>&1 &&
  python3 -c 'import json,sys; st=json.load(open(sys.argv[1])); sys.exit(0 if st["elemCount"] == 2 and abs(st["PointQuantities"]["swr"] - 1) < 1e-3 else 1)' \
    "$WORK/elsewhere/final.json" || fail "installed vtr-replay: $(cat "$WORK/replay.log")"
ok "the installed vtr-replay ran a key script"

# The installed vtr, as the desktop entry starts it (vtr on the PATH, in a
# directory without vtr.cfg): it runs in a new data directory of an empty
# home, filled with the shipped defaults.
if [[ " ${programs[*]} " == *" vtr "* ]]; then
  VTR=$(command -v vtr)
  [ "$VTR" = /usr/bin/vtr ] || fail "vtr on the PATH is '$VTR', not /usr/bin/vtr"
  data=$WORK/home/.local/share/vantiro
  mkdir -p "$WORK/home" "$WORK/cwd"
  run_vtr "$WORK/home" "$WORK/cwd" "$data"
  cmp -s "$data/vtr.cfg" /usr/share/vantiro/vtr.cfg && cmp -s "$data/vtr.pic" /usr/share/vantiro/vtr.pic ||
    fail "the installed vtr did not fill $data: $(ls -A "$data" 2>&1) $(cat "$WORK/vtr.err")"
  [ -z "$(ls -A "$WORK/cwd")" ] || fail "the installed vtr wrote into the current directory"
  ok "the installed vtr ran in a new data directory with the shipped defaults"
fi

# --- apt-get remove ---
dpkg -L "${packages[@]}" | while read -r f; do [ -n "$f" ] && [ "$f" != /. ] && [ -d "$f" ] && echo "$f"; done | sort -u >"$WORK/dirs.txt"
apt-get remove -y -q "${packages[@]}" >"$WORK/apt.log" 2>&1 || { cat "$WORK/apt.log"; fail "apt-get remove"; }
installed=0
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' $p 2>/dev/null)
  [ -z "$status" ] || [[ "$status" == un* ]] || fail "after apt-get remove the package $p is '$status'"
done
for f in $(cat "$WORK/expected.txt"); do [ ! -e "$f" ] || fail "$f is left after apt-get remove"; done
[ ! -e /usr/share/vantiro ] || fail "/usr/share/vantiro is left after apt-get remove"
# A directory of the package may stay only when another package holds it.
while read -r d; do
  [ ! -e "$d" ] || dpkg -S "$d" >/dev/null 2>&1 || fail "$d is left after apt-get remove, held by no package"
done <"$WORK/dirs.txt"
ok "apt-get remove took every file away"

if [ $failures -ne 0 ]; then
  echo "$failures package checks failed"
  exit 1
fi
echo "all package checks passed"
