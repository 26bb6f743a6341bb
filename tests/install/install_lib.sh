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
  } | sort
}
