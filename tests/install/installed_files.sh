# The files an installation holds, one absolute path a line, sorted:
#   installed_files PREFIX PROGRAM...
# (sourced by the installation tests; the desktop entry comes with vtr).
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
