#!/usr/bin/env python3
"""The CMake package as a library's own build uses it: tiny_library, configured against the staged install
(CMAKE_PREFIX_PATH), proves its kernels in its own tests. ctest passes where the set's findings.txt lists
what the proof finds, and shows the rows found; a copy without findings.txt fails, with the matrix's one
line for its build; a copy that names a cell without its level stops at configure, with one line.

    library_package.py <prefix> <folder> <generator>

Where the cell is skipped for want of its packages, the check exits 77, which ctest reports as skipped.
"""
import re
import shutil
import subprocess
import sys
from pathlib import Path

LIBRARY = Path(__file__).resolve().parent / "tiny_library"
TEST = "tiny_proof.x86-64.gcc-12.O2"  # satwarden_add_proof's test of the one cell that the library names
# Each line of the test's output, as ctest -V shows it, after the test's number.
ROW = re.compile(r"^\d+: x86-64 +- +gcc-12 +-O2 +on +body +equal_early +secretbranch +jne\b", re.M)
DIFFERS = re.compile(r"^\d+: matrix: error: x86-64 - gcc-12 -O2 on: its rows are not those that its tables list", re.M)


def fail(line):
    sys.exit(f"library_package: error: {line}")


def configure(source, prefix, generator):
    return ["cmake", "-S", source, "-B", source / "build", "-G", generator, f"-DCMAKE_PREFIX_PATH={prefix}"]


def proven(source, prefix, generator):
    """The library configured, built and tested in a folder of its own: ctest's status and output."""
    build = source / "build"
    for step in (configure(source, prefix, generator), ["cmake", "--build", build]):
        done = subprocess.run(step, capture_output=True, text=True)
        if done.returncode != 0:
            fail(f"{' '.join(map(str, step))}: status {done.returncode}:\n{done.stdout}{done.stderr}")
    done = subprocess.run(["ctest", "--test-dir", build, "-V"], capture_output=True, text=True)
    if "***Skipped" in done.stdout:
        print(done.stdout)
        sys.exit(77)
    return done.returncode, done.stdout + done.stderr


def main():
    prefix, work, generator = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve(), sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    listed, unlisted, wrong = work / "listed", work / "unlisted", work / "wrong"
    for copy in (listed, unlisted, wrong):
        shutil.copytree(LIBRARY, copy)
    (unlisted / "src" / "findings.txt").unlink()
    lists = wrong / "CMakeLists.txt"
    lists.write_text(lists.read_text().replace("CELLS x86-64 gcc-12 -O2", "CELLS x86-64 gcc-12"))

    done = subprocess.run(configure(wrong, prefix, generator), capture_output=True, text=True)
    line = "   satwarden_add_proof(tiny_proof KERNELS src CELLS x86-64 gcc-12): expected satwarden_add_proof(<name>"
    if done.returncode == 0 or f"\n{line}" not in done.stderr:
        fail(f"a cell without its level: configure's status {done.returncode}, and not the one line:\n{done.stderr}")

    status, said = proven(listed, prefix, generator)
    if status != 0 or f"Test #1: {TEST} " not in said or not ROW.search(said):
        fail(f"the library's ctest: status {status}, or no test {TEST} that shows equal_early's secret branch:\n{said}")
    status, said = proven(unlisted, prefix, generator)
    if status == 0 or not DIFFERS.search(said):
        fail(f"the library's ctest without findings.txt: status {status}, or no line of the matrix that its rows "
             f"differ:\n{said}")
    print("library_package: tiny_library's ctest proves its kernels, fails where its findings are not listed, and a "
          "wrong call stops its configure")


if __name__ == "__main__":
    main()
