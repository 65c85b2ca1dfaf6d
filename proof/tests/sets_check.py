#!/usr/bin/env python3
"""The matrix on the proof's own small kernel sets (sets/), in one cell (x86-64, g++ 12, -O2), into a
folder of its own:

    sets_check.py kinds <folder>      a copy of sets/kinds, without findings: its grid names each kind of
                                      result (sets/kinds/grid.txt) and the run fails; --update writes its
                                      findings.txt (sets/kinds/rows.txt), and the same run then passes
    sets_check.py matching <folder>   sets/matching, whose bodies no name finds: the run passes, with the
                                      one row its findings.txt lists
"""
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
MATRIX = HERE.parent / "matrix.py"
CELL = ["x86-64", "gcc-12", "-O2"]


def matrix(kernels, work, *options):
    """The matrix's status and what it printed from its first grid on."""
    run = subprocess.run([sys.executable, "-B", str(MATRIX), "--kernels", str(kernels), "--into", str(work / "build"),
                          *options, *CELL], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    grids = run.stdout[run.stdout.find("| target"):] if "| target" in run.stdout else run.stdout
    return run.returncode, grids, run.stdout


def rows(path):
    return [line for line in Path(path).read_text().splitlines() if line.strip() and not line.startswith("#")]


def fail(message, printed):
    print(f"sets_check: error: {message}; the matrix printed:\n{printed}")
    return 1


def kinds(work):
    kernels = work / "kinds"
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(HERE / "sets" / "kinds", kernels, ignore=shutil.ignore_patterns("grid.txt", "rows.txt"))
    status, grids, printed = matrix(kernels, work)
    if status != 1 or grids != (HERE / "sets" / "kinds" / "grid.txt").read_text():
        return fail(f"without findings, the run ended {status}, not 1, or its grids are not those of grid.txt", printed)
    status, _, printed = matrix(kernels, work, "--update")
    if status != 0 or rows(kernels / "findings.txt") != rows(HERE / "sets" / "kinds" / "rows.txt"):
        return fail(f"--update ended {status}, or wrote other rows than rows.txt", printed)
    status, _, printed = matrix(kernels, work)
    if status != 0:
        return fail(f"after --update, the same run ended {status}", printed)
    print("sets_check: kinds: each kind named in its grid; --update wrote its rows, and the same run then passed")
    return 0


def matching(work):
    shutil.rmtree(work, ignore_errors=True)
    status, _, printed = matrix(HERE / "sets" / "matching", work)
    if status != 0:
        return fail(f"the run ended {status}", printed)
    print("sets_check: matching: every body found by its address, and watched call by call")
    return 0


def main(argv):
    checks = {"kinds": kinds, "matching": matching}
    if len(argv) != 3 or argv[1] not in checks:
        print(__doc__, file=sys.stderr)
        return 2
    return checks[argv[1]](Path(argv[2]).resolve())


if __name__ == "__main__":
    sys.exit(main(sys.argv))
