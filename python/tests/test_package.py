"""The package as Python tools see it: the type stubs against the module,
every public name in __all__, readable results, and the message of a
checkout whose compiled core is not built."""
import ast
import inspect
import pathlib
import shutil
import subprocess
import sys

import vantiro

STUB = pathlib.Path(vantiro.__file__).with_name("__init__.pyi")


def _stub():
    tree = ast.parse(STUB.read_text(encoding="utf-8"))
    functions, classes = {}, {}
    for node in tree.body:
        if isinstance(node, ast.FunctionDef):
            functions[node.name] = node
        elif isinstance(node, ast.ClassDef):
            members = {}
            for item in node.body:
                if isinstance(item, ast.FunctionDef):
                    members[item.name] = item
                elif isinstance(item, ast.AnnAssign):
                    members[item.target.id] = item
            classes[node.name] = members
    return functions, classes


def _parameters(node):
    a = node.args
    return [p.arg for p in a.posonlyargs + a.args + a.kwonlyargs]


def _public(names):
    return {n for n in names if not n.startswith("_")}


def test_all_names_every_public_name_and_the_stub_types_each():
    functions, classes = _stub()
    public = {n for n, v in vars(vantiro).items()
              if not n.startswith("_") and (inspect.isclass(v) or inspect.isfunction(v) or callable(v))
              and getattr(v, "__module__", "").startswith("vantiro")}
    assert public <= set(vantiro.__all__), f"public but not in __all__: {public - set(vantiro.__all__)}"
    missing = [n for n in vantiro.__all__ if n not in functions and n not in classes]
    assert not missing, f"names of __all__ without a type in {STUB.name}: {missing}"


def test_stub_signatures_are_the_module_s():
    functions, classes = _stub()
    for name in vantiro.__all__:
        obj = getattr(vantiro, name)
        if inspect.isfunction(obj):
            assert _parameters(functions[name]) == list(inspect.signature(obj).parameters), name
            continue
        members = classes[name]
        runtime = {n for n in dir(obj) if not n.startswith("_")} - _public(dir(list))
        absent = sorted(runtime - set(members))
        assert not absent, f"{name}: members without a type: {absent}"
        for member, node in members.items():
            attr = inspect.getattr_static(obj, member, None)
            if isinstance(node, ast.FunctionDef) and inspect.isfunction(attr):
                assert _parameters(node) == list(inspect.signature(attr).parameters), f"{name}.{member}"
        if inspect.isfunction(getattr(obj, "__init__", None)) and "__init__" in members:
            assert _parameters(members["__init__"]) == list(inspect.signature(obj.__init__).parameters), name


def test_results_have_readable_reprs():
    d = vantiro.Design(load=25 - 30j, elements=[vantiro.L(0.0875352), vantiro.C(31.831, "P")])
    y = d.yield_([95, 100, 105], (1, 1, 1, 1, 1, 1), copies=20)
    for value in (y, d, d.elements[0], vantiro.match(50, 100, 25 - 30j)[0]):
        text = repr(value)
        assert " object at 0x" not in text, text
    assert repr(y).startswith(f"<YieldResult {y.passing} of 20 copies")


def test_a_checkout_without_the_core_says_to_build_it(tmp_path):
    package = tmp_path / "vantiro"
    package.mkdir()
    for f in pathlib.Path(vantiro.__file__).parent.glob("*.py"):
        shutil.copy(f, package)
    run = subprocess.run([sys.executable, "-c", "import vantiro"], cwd=tmp_path, capture_output=True, text=True)
    assert run.returncode != 0
    assert "is not built: run `make python`" in run.stderr, run.stderr
