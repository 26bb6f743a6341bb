# Sourced by the installation tests.

# fail MESSAGE counts a failed check; ok MESSAGE closes a group of checks
# ("ok", or "not ok" when one of the group failed).
failures=0
checked=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() {
  if [ $failures -eq $checked ]; then echo "ok: $*"; else echo "not ok: $*"; fi
  checked=$failures
}

# The files an installation holds, one absolute path a line, sorted (the
# desktop entry comes with vtr):
#   installed_files PREFIX PROGRAM...
installed_files() {
  local prefix=$1 p s
  shift
  {
    for p in "$@"; do
      echo "$prefix/bin/$p"
      echo "$prefix/share/man/man1/$p.1.gz"
      [ "$p" = vtr ] && echo "$prefix/share/applications/vantiro.desktop"
    done
    echo "$prefix/share/vantiro/vtr.cfg"
    echo "$prefix/share/vantiro/vtr.pic"
    for s in 48 128 256; do echo "$prefix/share/icons/hicolor/${s}x$s/apps/vantiro.png"; done
    echo "$prefix/share/doc/vantiro/copyright"
    echo "$prefix/share/doc/vantiro/changelog.gz"
    python_files "$prefix"
  } | sort
}

# The Python package's files when the build $BUILD has the module
# (-DVTR_PYTHON=ON): under /usr where Debian's python3 reads them, under
# another prefix in its lib/python3.X/dist-packages.
python_dir() {
  if [ "$1" = /usr ]; then echo "$1/lib/python3/dist-packages"; return; fi
  echo "$1/lib/python$(/usr/bin/python3 -c 'import sys; print("%d.%d" % sys.version_info[:2])')/dist-packages"
}
python_files() {
  local f
  [ -d "$BUILD/python/vantiro" ] || return 0
  for f in "$BUILD"/python/vantiro/*; do [ -f "$f" ] && echo "$(python_dir "$1")/vantiro/${f##*/}"; done
  for f in "$SRC"/examples/*.py; do echo "$1/share/doc/vantiro/examples/${f##*/}"; done
  echo "$1/share/doc/python3-vantiro/copyright"
  echo "$1/share/doc/python3-vantiro/changelog.gz"
}

# run_vtr HOME CWD RUN-DIR [ARGS...]: starts the program $VTR on SDL's dummy
# display in CWD with HOME, waits until it has entered RUN-DIR (it does so
# after the data directory's files are in place) and a second more, and ends
# it; its output goes to $WORK/vtr.out and $WORK/vtr.err. XDG_DATA_HOME is
# unset unless the caller sets xdg_data_home.
run_vtr() {
  local home=$1 cwd=$2 run=$3 i
  shift 3
  local xdg=(-u XDG_DATA_HOME)
  [ -n "${xdg_data_home:-}" ] && xdg=("XDG_DATA_HOME=$xdg_data_home")
  (cd "$cwd" && exec env "${xdg[@]}" HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$VTR" "$@") >"$WORK/vtr.out" 2>"$WORK/vtr.err" &
  local pid=$!
  for ((i = 0; i < 300; i++)); do
    [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$run" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 1
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
