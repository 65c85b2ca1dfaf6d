#!/usr/bin/env python3
"""The matrix on the proof's own small kernel sets (sets/), in one cell (x86-64, g++ 12, -O2), into a
folder of its own:

    sets_check.py kinds <folder>      a copy of sets/kinds, without findings: its grid names each kind of
                                      result (sets/kinds/grid.txt) and the run fails; --update writes its
                                      findings.txt (sets/kinds/rows.txt), and the same run then passes
    sets_check.py tuples <folder>     the same of sets/tuples, whose passes of several and of wide
                                      arguments try a choice of their tuples, which tuples.txt says; then
                                      its kernel_code at every pair of add12, which finds its one
                                      wrong pair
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


def found_then_kept(name, work):
    """A copy of sets/<name> without its findings: its grid is grid.txt and the run fails; --update writes
    the rows of rows.txt, and the same run then passes. The copy's folder, or None where it does not."""
    kernels = work / name
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(HERE / "sets" / name, kernels, ignore=shutil.ignore_patterns("grid.txt", "rows.txt"))
    status, grids, printed = matrix(kernels, work)
    if status != 1 or grids != (HERE / "sets" / name / "grid.txt").read_text():
        return fail(f"without findings, the run ended {status}, not 1, or its grids are not those of grid.txt", printed)
    status, _, printed = matrix(kernels, work, "--update")
    if status != 0 or rows(kernels / "findings.txt") != rows(HERE / "sets" / name / "rows.txt"):
        return fail(f"--update ended {status}, or wrote other rows than rows.txt", printed)
    status, _, printed = matrix(kernels, work)
    if status != 0:
        return fail(f"after --update, the same run ended {status}", printed)
    return kernels


def kinds(work):
    if not isinstance(found_then_kept("kinds", work), Path):
        return 1
    print("sets_check: kinds: each kind named in its grid; --update wrote its rows, and the same run then passed")
    return 0


# What the cell's kernel_code says at every pair of add12, of which its own run tries 65,536
EVERY_PAIR = ["kernel_code: pass add12: every one of its 16777216 tuples",
              "kernel_code: error: add12 wrong_once: [1234, 3456] 4095!=4094"]


def tuples(work):
    kernels = found_then_kept("tuples", work)
    if not isinstance(kernels, Path):
        return 1
    said = (kernels / "tuples.txt").read_text()
    if any(line not in said for line in ("add12 65536 of 16777216", "narrow 65536 of 4294967296", "pick 4096 of 4096")):
        return fail("--update wrote no tuples.txt that says which tuples each pass of several arguments tried", said)
    program = next((work / "build").glob("**/proof/kernel_code"))
    run = subprocess.run([str(program), "--every-tuple", "add12"], stdout=subprocess.PIPE, text=True)
    if run.returncode != 1 or not all(line in run.stdout.splitlines() for line in EVERY_PAIR):
        return fail(f"kernel_code --every-tuple add12 ended {run.returncode}, not 1, or did not print "
                    + " / ".join(EVERY_PAIR), run.stdout)
    print("sets_check: tuples: the grid says which passes tried a choice, and their choice met the edge value; "
          "every pair met the one wrong pair")
    return 0


def matching(work):
    shutil.rmtree(work, ignore_errors=True)
    status, _, printed = matrix(HERE / "sets" / "matching", work)
    if status != 0:
        return fail(f"the run ended {status}", printed)
    print("sets_check: matching: every body found by its address, and watched call by call")
    return 0


def main(argv):
    checks = {"kinds": kinds, "tuples": tuples, "matching": matching}
    if len(argv) != 3 or argv[1] not in checks:
        print(__doc__, file=sys.stderr)
        return 2
    return checks[argv[1]](Path(argv[2]).resolve())


if __name__ == "__main__":
    sys.exit(main(sys.argv))
