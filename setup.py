"""Builds the compiled core of vantiro with the project's CMake build.

pyproject.toml holds the package's description; this file only tells
setuptools how the extension vantiro._vantiro is made: CMake configures the
project with the module for the python3 that runs the build (no programs,
tests or window), builds its target and the result is put where setuptools
expects the extension.
"""
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def program_version():
    text = (ROOT / "src" / "core" / "program_version.h").read_text(encoding="utf-8")
    return re.search(r'kProgramVersion = "([0-9.]+)"', text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = Path(self.build_temp).resolve() / "cmake"
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                        "-DVTR_PYTHON=ON", "-DVTR_TESTS=OFF", "-DVTR_BENCH=OFF", "-DVTR_SDL=OFF",
                        f"-DPython3_EXECUTABLE={sys.executable}"], check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 1))
        subprocess.run(["cmake", "--build", str(build), "--target", "vtr_python", "-j", jobs], check=True)
        built = next((build / "python" / "vantiro").glob("_vantiro*"))
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=program_version(),
    ext_modules=[Extension("vantiro._vantiro", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    # Out of the way of the CMake build directories (build/ is make's).
    options={"build": {"build_base": "build-python"}},
)
