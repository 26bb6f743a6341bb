#!/usr/bin/env bash
# The Python package as pip builds it: a clean copy of the source folder
# (the files git tracks, or the folder without its build directories),
# `pip install --no-build-isolation --no-deps --target DIR .` (numpy is
# Debian's, no index is asked), then Debian's python3 imports vantiro from
# DIR, from another directory, with its stubs and py.typed beside it.
#
#   pip_install_test.sh SOURCE-DIR
set -u
SRC=$(realpath "$1")
PY=/usr/bin/python3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

mkdir "$WORK/src"
if git -C "$SRC" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$SRC" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$WORK/src")
else
  (cd "$SRC" && tar --exclude='./build*' --exclude='*.so' -cf - .) | tar -xf - -C "$WORK/src"
fi
rm -f "$WORK"/src/python/vantiro/_vantiro*

(cd "$WORK/src" && $PY -m pip install -q --no-build-isolation --no-deps --no-index --target "$WORK/site" .) \
  >"$WORK/pip.log" 2>&1 || { tail -40 "$WORK/pip.log"; echo "FAIL: pip install"; exit 1; }
version=$(sed -n 's/.*kProgramVersion = "\(.*\)".*/\1/p' "$SRC/src/core/program_version.h")
mkdir "$WORK/elsewhere"
out=$(cd "$WORK/elsewhere" && PYTHONPATH="$WORK/site" PYTHONDONTWRITEBYTECODE=1 $PY -c '
import pathlib, vantiro
d = vantiro.Design(load=25 - 30j, elements=[vantiro.L(0.0875352), vantiro.C(31.831, "P")])
here = pathlib.Path(vantiro.__file__).parent
print(vantiro.__file__, vantiro.__version__, abs(d.gamma(100)) < 1e-4,
      (here / "__init__.pyi").is_file(), (here / "py.typed").is_file())' 2>&1)
want="$WORK/site/vantiro/__init__.py $version True True True"
[ "$out" = "$want" ] || { echo "FAIL: the pip-installed module: '$out' (want '$want')"; exit 1; }
echo "ok: pip install --target built the module, Debian's python3 imports it with its stubs"
