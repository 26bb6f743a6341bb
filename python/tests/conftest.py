"""Options of the vantiro tests: the vtr-eval program the results are held
against and a scratch folder (CTest gives both)."""
import os
import pathlib
import shutil

import pytest


def pytest_addoption(parser):
    parser.addoption("--vtr-eval", help="the vtr-eval program of the same build")
    parser.addoption("--vtr-match", help="the vtr-match program of the same build")
    parser.addoption("--examples", help="the examples folder")
    parser.addoption("--work", help="scratch folder, emptied first")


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


@pytest.fixture
def work(request, tmp_path_factory):
    base = request.config.getoption("--work")
    if not base:
        return tmp_path_factory.mktemp("work")
    folder = pathlib.Path(base) / request.node.name.replace("/", "_")
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    return folder


# scikit-rf's own measured files, read from the installed package.
SKRF_DATA = pathlib.Path(os.path.dirname(__import__("skrf").__file__)) / "data"
