"""Options of the vantiro tests: the vtr-eval program the results are held
against and a scratch folder (CTest gives both)."""
import os
import pathlib
import shutil
import tempfile

import pytest


def pytest_addoption(parser):
    parser.addoption("--vtr-eval", help="the vtr-eval program of the same build")
    parser.addoption("--vtr-match", help="the vtr-match program of the same build")
    parser.addoption("--examples", help="the examples folder")
    parser.addoption("--work", help="scratch folder; each run works in a new folder inside it")


def _given(request, option, what):
    """The value of a command-line option that CTest always gives."""
    value = request.config.getoption(option)
    if not value:
        pytest.fail(f"give {option} {what} (CTest does)")
    return value


@pytest.fixture(scope="session")
def vtr_eval(request):
    return _given(request, "--vtr-eval", "PROGRAM")


@pytest.fixture(scope="session")
def vtr_match(request):
    return _given(request, "--vtr-match", "PROGRAM")


@pytest.fixture(scope="session")
def examples(request):
    return pathlib.Path(_given(request, "--examples", "FOLDER"))


@pytest.fixture(scope="session")
def _run_folder(request, tmp_path_factory):
    """This run's own folder inside --work (runs side by side never share
    one), removed when every test passed."""
    base = request.config.getoption("--work")
    if not base:
        yield tmp_path_factory.mktemp("work")
        return
    os.makedirs(base, exist_ok=True)
    folder = pathlib.Path(tempfile.mkdtemp(prefix="run-", dir=base))
    yield folder
    if request.session.testsfailed == 0:
        shutil.rmtree(folder)


@pytest.fixture
def work(request, _run_folder):
    """A new folder for the test, named after it."""
    return pathlib.Path(tempfile.mkdtemp(prefix=request.node.name.replace("/", "_") + "-", dir=_run_folder))


# scikit-rf's own measured files, read from the installed package.
SKRF_DATA = pathlib.Path(os.path.dirname(__import__("skrf").__file__)) / "data"
