#!/usr/bin/env bash
# Installation end to end: `make install DESTDIR=... PREFIX=...` lays out
# exactly the files of the package; every installed program answers --help,
# --version and a wrong option; the manual pages render without warnings and
# describe every option of the program's --help and no other; the desktop
# entry and icons are valid; the installed vtr-replay runs a key script from
# another directory; the installed vtr fills an empty home's data directory
# ($XDG_DATA_HOME/vantiro when that is absolute) on its first start and keeps
# the user's vtr.cfg on the next.
#
#   install_test.sh SOURCE-DIR BUILD-DIR WORK-DIR "PROGRAM;PROGRAM..."
#
# The run works in a new directory of its own inside WORK-DIR (runs side
# by side never share one), removed when every check passed.
set -u

SRC=$(realpath "$1")
BUILD=$(realpath "$2")
WORK=$3
IFS=';' read -r -a PROGRAMS <<<"$4"
PREFIX=/opt/vantiro-test

has() { local p; for p in "${PROGRAMS[@]}"; do [ "$p" = "$1" ] && return 0; done; return 1; }
# shellcheck source=install_lib.sh
. "$SRC/tests/install/install_lib.sh"

mkdir -p "$WORK"
WORK=$(mktemp -d "$(realpath "$WORK")/run-XXXXXX") || { echo "FAIL: no work directory"; exit 1; }
ROOT=$WORK/root
BIN=$ROOT$PREFIX/bin
SHARE=$ROOT$PREFIX/share

# --- make install lays out exactly these files ---
# make install configures and builds BUILD-DIR first; two runs of this test
# on one build tree take turns, as two configurations of one tree at once
# break each other (and the programs the other tests run).
flock "$BUILD/CMakeFiles/install-test.lock" \
  env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make -s -C "$SRC" install BUILD="$BUILD" DESTDIR="$ROOT" PREFIX="$PREFIX" \
  >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; echo "FAIL: make install"; exit 1; }
installed_files "$PREFIX" "${PROGRAMS[@]}" >"$WORK/expected.txt"
(cd "$ROOT" && find . -type f -o -type l) | sed 's|^\.||' | sort >"$WORK/installed.txt"
diff -u "$WORK/expected.txt" "$WORK/installed.txt" || fail "installed files differ from the list above"
cmp -s "$SHARE/vantiro/vtr.cfg" "$SRC/run/vtr.cfg" || fail "share/vantiro/vtr.cfg is not the default configuration"
cmp -s "$SHARE/vantiro/vtr.pic" "$BUILD/run/vtr.pic" || fail "share/vantiro/vtr.pic is not the built grid picture"
for p in "${PROGRAMS[@]}"; do [ -x "$BIN/$p" ] || fail "$p is not executable"; done
ok "make install laid out the $(wc -l <"$WORK/expected.txt") files"

# --- --help, --version, a wrong option ---
version=$(sed -n 's/.*kProgramVersion = "\(.*\)".*/\1/p' "$SRC/src/core/program_version.h")
for p in "${PROGRAMS[@]}"; do
  out=$("$BIN/$p" --help 2>"$WORK/err"); rc=$?
  # One screen of a terminal: 24 lines of 80 columns.
  lines=$(printf '%s\n' "$out" | wc -l)
  columns=$(printf '%s\n' "$out" | awk '{ if (length($0) > m) m = length($0) } END { print m + 0 }')
  if [ $rc -ne 0 ] || [ -s "$WORK/err" ] || [ "$lines" -gt 24 ] || [ "$columns" -gt 80 ] || [[ "$out" != usage:\ $p* ]]; then
    fail "$p --help: exit $rc, $lines lines, $columns columns: $(head -c 200 <<<"$out") $(cat "$WORK/err")"
  fi
  printf '%s\n' "$out" >"$WORK/$p.help"
  out=$("$BIN/$p" --version 2>&1); rc=$?
  [ $rc -eq 0 ] && [ "$out" = "$p $version" ] || fail "$p --version: exit $rc, '$out' (want '$p $version')"
  "$BIN/$p" --no-such-option >"$WORK/out" 2>"$WORK/err"; rc=$?
  if [ $rc -ne 2 ] || [ -s "$WORK/out" ] || [ "$(wc -l <"$WORK/err")" -ne 1 ] || ! grep -q -- "--no-such-option" "$WORK/err"; then
    fail "$p --no-such-option: exit $rc (want 2), message: $(cat "$WORK/err")"
  fi
done
ok "--help, --version and a wrong option of ${PROGRAMS[*]}"

# --- the Python module, for Debian's python3 ---
if [ -n "$(python_files "$PREFIX")" ]; then
  out=$(cd "$WORK" && PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$ROOT$(python_dir "$PREFIX")" /usr/bin/python3 -c \
    'import vantiro; print(vantiro.__file__, vantiro.__version__, abs(vantiro.Design(load=25-30j, elements=[vantiro.L(0.0875352), vantiro.C(31.831, "P")]).gamma(100)) < 1e-4)' 2>&1)
  [ "$out" = "$ROOT$(python_dir "$PREFIX")/vantiro/__init__.py $version True" ] || fail "the installed module: $out"
  ok "the installed Python module imports and evaluates"
fi

# --- manual pages: render without warnings, name every option ---
# The long options a text names, one a line.
long_options() { grep -o -- '--[a-z][a-z0-9-]*' | sort -u; }
for p in "${PROGRAMS[@]}"; do
  page=$SHARE/man/man1/$p.1.gz
  [ -f "$page" ] || continue
  MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$WORK/$p.man" 2>"$WORK/man.err"
  [ -s "$WORK/man.err" ] && fail "man -l $p.1.gz warns: $(cat "$WORK/man.err")"
  grep -q "^NAME" "$WORK/$p.man" && grep -q "^       $p " "$WORK/$p.man" || fail "$p.1 has no NAME line for $p"
  grep -q "vantiro $version" "$WORK/$p.man" || fail "$p.1 does not carry the version $version"
  for section in SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" EXAMPLE; do
    grep -q "^$section" "$WORK/$p.man" || fail "$p.1 has no $section section"
  done
  for opt in $(long_options <"$WORK/$p.help"); do
    long_options <"$WORK/$p.man" | grep -qx -- "$opt" || fail "$p.1 does not describe $opt of $p --help"
  done
  # ... and its OPTIONS describe no option that --help does not list.
  for opt in $(sed -n '/^OPTIONS/,/^[A-Z]/p' "$WORK/$p.man" | long_options); do
    long_options <"$WORK/$p.help" | grep -qx -- "$opt" || fail "$p.1 describes $opt, which $p --help does not list"
  done
done
ok "manual pages render and describe the options of --help, and only those"

# --- desktop entry and icons ---
if has vtr; then
  desktop=$SHARE/applications/vantiro.desktop
  desktop-file-validate "$desktop" >"$WORK/desktop.log" 2>&1 || fail "desktop entry: $(cat "$WORK/desktop.log")"
  grep -qx "Exec=vtr" "$desktop" || fail "the desktop entry does not start vtr"
  grep -qx "Icon=vantiro" "$desktop" || fail "the desktop entry does not name the icon vantiro"
fi
for s in 48 128 256; do
  icon=$SHARE/icons/hicolor/${s}x$s/apps/vantiro.png
  size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "none")' "$icon" 2>&1)
  [ "$size" = "${s}x$s" ] || fail "icon ${s}x$s is $size"
done
ok "desktop entry and icons"

# --- the installed vtr-replay from another directory ---
mkdir -p "$WORK/replay/run" "$WORK/replay/elsewhere"
cp "$SHARE/vantiro/vtr.pic" "$WORK/replay/run/"
printf '299.792, 20, "", "E", 32, 32, 1, 2, 4, 56\r\n' >"$WORK/replay/run/vtr.cfg"
printf '%s\n' '{Space}50{Enter}100{Enter}' 'II25{Enter}X-30{Enter}' '{F8}L0.0875352{Enter}S' \
  '{F8}C31.831{Enter}P' '{F6}{F6}{idle 5}' '{png snap.png}' >"$WORK/replay/design.keys"
(cd "$WORK/replay/elsewhere" && "$BIN/vtr-replay" --dir ../run --png-scale 640x480 --png final.png \
  --state final.json ../design.keys) >"$WORK/replay.log" 2>&1 || fail "installed vtr-replay: $(cat "$WORK/replay.log")"
python3 - "$WORK/replay/elsewhere" <<'PY' || fail "installed vtr-replay left the wrong results"
import json, struct, sys
d = sys.argv[1]
for name in ("final.png", "snap.png"):
    head = open(f"{d}/{name}", "rb").read(24)
    assert struct.unpack(">II", head[16:24]) == (640, 480), name
st = json.load(open(f"{d}/final.json"))
assert st["elemCount"] == 2 and abs(st["PointQuantities"]["swr"] - 1) < 1e-3, st["elemCount"]
PY
ok "the installed vtr-replay ran a key script from another directory"

# --- the installed vtr: data directory on the first start, kept on the next ---
VTR=$BIN/vtr
if has vtr; then
  # Defaults come from beside the installed program: mark them.
  printf '\r\n' >>"$SHARE/vantiro/vtr.cfg"
  data=$WORK/home/.local/share/vantiro
  mkdir -p "$WORK/home" "$WORK/cwd"
  run_vtr "$WORK/home" "$WORK/cwd" "$data"
  cmp -s "$data/vtr.cfg" "$SHARE/vantiro/vtr.cfg" && cmp -s "$data/vtr.pic" "$SHARE/vantiro/vtr.pic" ||
    fail "the first start did not fill $data: $(ls -A "$data" 2>&1) $(cat "$WORK/vtr.err")"
  grep -q "created the data directory $data" "$WORK/vtr.err" || fail "the first start does not say where: $(cat "$WORK/vtr.err")"
  [ -z "$(ls -A "$WORK/cwd")" ] || fail "the first start wrote into the current directory"
  printf '299.792, 40, "", "I", 32, 32, 1, 2, 4, 56\r\n' >"$data/vtr.cfg"
  rm "$data/vtr.pic"
  run_vtr "$WORK/home" "$WORK/cwd" "$data"
  grep -q '"I"' "$data/vtr.cfg" || fail "the second start replaced the changed vtr.cfg"
  cmp -s "$data/vtr.pic" "$SHARE/vantiro/vtr.pic" || fail "the second start did not restore vtr.pic"
  [ -s "$WORK/vtr.err" ] && fail "the second start printed: $(cat "$WORK/vtr.err")"
  # A directory with a vtr.cfg runs as it is; no data directory is made.
  mkdir -p "$WORK/home2" "$WORK/project"
  cp "$SRC/run/vtr.cfg" "$WORK/project/"
  run_vtr "$WORK/home2" "$WORK/project" "$WORK/project"
  [ ! -e "$WORK/home2/.local" ] && [ ! -e "$WORK/project/vtr.pic" ] || fail "a project directory was not used as it is"
  # --dir: an existing directory gets the missing defaults; a missing one is an error.
  mkdir -p "$WORK/named"
  run_vtr "$WORK/home2" "$WORK/cwd" "$WORK/named" --dir "$WORK/named"
  [ -f "$WORK/named/vtr.cfg" ] && [ -f "$WORK/named/vtr.pic" ] || fail "--dir DIR did not get the default files"
  (cd "$WORK/cwd" && HOME="$WORK/home2" "$BIN/vtr" --dir "$WORK/missing") >/dev/null 2>"$WORK/err"; rc=$?
  [ $rc -eq 2 ] && [ "$(wc -l <"$WORK/err")" -eq 1 ] && [ ! -e "$WORK/missing" ] ||
    fail "--dir with a missing directory: exit $rc, $(cat "$WORK/err")"
  # $XDG_DATA_HOME names the data directory's parent; a relative one is ignored.
  mkdir -p "$WORK/home3"
  xdg_data_home=$WORK/xdg run_vtr "$WORK/home3" "$WORK/cwd" "$WORK/xdg/vantiro"
  [ -f "$WORK/xdg/vantiro/vtr.cfg" ] && [ -f "$WORK/xdg/vantiro/vtr.pic" ] && [ ! -e "$WORK/home3/.local" ] ||
    fail "XDG_DATA_HOME=$WORK/xdg: the data directory is not $WORK/xdg/vantiro: $(cat "$WORK/vtr.err")"
  xdg_data_home=relative/data run_vtr "$WORK/home3" "$WORK/cwd" "$WORK/home3/.local/share/vantiro"
  [ -f "$WORK/home3/.local/share/vantiro/vtr.cfg" ] && [ ! -e "$WORK/cwd/relative" ] ||
    fail "a relative XDG_DATA_HOME was not ignored: $(cat "$WORK/vtr.err")"
  ok "data directory made on the first start, the user's vtr.cfg kept on the next"
fi

if [ $failures -ne 0 ]; then
  echo "$failures checks failed; the work directory $WORK is kept"
  exit 1
fi
rm -rf "$WORK"
echo "all installation checks passed"
