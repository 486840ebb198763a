"""Builds the texthyphenation package: the C++ library and its extension are
built by the project's own CMake build (nothing is downloaded; pybind11 comes
from the system, for example Debian's pybind11-dev)."""
import os
import pathlib
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        output = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve().parent
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        build.mkdir(parents=True, exist_ok=True)
        configure = [
            "cmake", "-S", str(ROOT), "-B", str(build),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DBUILD_SHARED_LIBS=OFF",
            "-DTEXT_HYPHENATION_PYTHON=ON",
            "-DTEXT_HYPHENATION_TESTS=OFF",
            "-DTEXT_HYPHENATION_TOOL=OFF",
            "-DTEXT_HYPHENATION_EXAMPLES=OFF",
            "-DTEXT_HYPHENATION_INSTALL=OFF",
            f"-DPython3_EXECUTABLE={sys.executable}",
            f"-DTEXT_HYPHENATION_PYTHON_OUTPUT={output}",
        ]
        if os.environ.get("TEXT_HYPHENATION_HTML") == "OFF":
            configure.append("-DTEXT_HYPHENATION_HTML=OFF")
        subprocess.check_call(configure)
        jobs = str(os.cpu_count() or 2)
        subprocess.check_call(["cmake", "--build", str(build), "--target", "_texthyphenation", "-j", jobs])


setup(
    name="texthyphenation",
    # The version is written once, in the project() call of the CMake build.
    version=(ROOT / "CMakeLists.txt").read_text().split("project(", 1)[1].split("VERSION ", 1)[1].split()[0],
    description="Exact Knuth-Liang hyphenation in 73 languages, from a fast C++ core",
    long_description=(HERE / "README.md").read_text(encoding="utf-8"),
    long_description_content_type="text/markdown",
    license="MIT",
    packages=["texthyphenation"],
    package_data={"texthyphenation": ["py.typed", "*.pyi"]},
    ext_modules=[CMakeExtension("texthyphenation._texthyphenation")],
    cmdclass={"build_ext": CMakeBuild},
    python_requires=">=3.9",
    zip_safe=False,
)
