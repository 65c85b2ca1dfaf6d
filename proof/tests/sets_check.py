#!/usr/bin/env python3
"""The matrix on the proof's own small kernel sets (sets/), in one cell (x86-64, g++ 12, -O2), into a
folder of its own:

    sets_check.py kinds <folder>      a copy of sets/kinds, without findings: its grid names each kind of
                                      result (sets/kinds/grid.txt) and the run fails; --update of the
                                      rows it left writes its findings.txt (sets/kinds/rows.txt), and the
                                      same run then passes
    sets_check.py tuples <folder>     the same of sets/tuples, whose passes of several and of wide
                                      arguments try a choice of their tuples, which tuples.txt says; then
                                      its kernel_code at every pair of add12, which finds its one
                                      wrong pair
    sets_check.py public <folder>     the same of sets/public, a loop whose paths differ by its count
                                      alone: no leak where the pass marks the count public, a leak
                                      where the same count is secret
    sets_check.py matching <folder>   sets/matching, whose bodies no name finds: the run passes, with the
                                      one row its findings.txt lists
    sets_check.py stops <folder>      sets/traps, whose kernel traps at one value, and sets/spins, whose
                                      kernel never returns at one, in one run (--then): each build fails,
                                      broken or timed out, and its grid names the kernel, the value and
                                      the signal or the time-out, in one line
    sets_check.py witness <folder>    sets/witness, in a cell of qemu's plugin and one of the WebAssembly
                                      probes: accesses that differ by direction alone, and a first call's
                                      set-up, as findings.txt lists them
    sets_check.py unwatched <folder>  sets/matching built by hand without the path witness: its verdict
                                      fails, not watched, and passes where that is accepted; the grid of
                                      its rows says so, and --merge fails unless told to accept it

Where the matrix skips the cell for want of its packages, the check exits 77, which ctest reports as
skipped: no check that did not run passes.
"""
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
MATRIX = HERE.parent / "matrix.py"
CELL = ["x86-64", "gcc-12", "-O2"]


SKIPPED = 77  # matrix.py's status where it skipped a build for want of its packages, and ctest's skip


def matrix(kernels, work, *options, cell=CELL):
    """The matrix's status and what it printed from its first grid on; where it skipped the cell, the
    check ends, skipped."""
    run = subprocess.run([sys.executable, "-B", str(MATRIX), "--kernels", str(kernels), "--into", str(work / "build"),
                          *options, *cell], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode == SKIPPED:
        print(f"sets_check: skipped: the matrix skipped its cell {' '.join(cell or CELL)}:\n{run.stdout}")
        sys.exit(SKIPPED)
    grids = run.stdout[run.stdout.find("| target"):] if "| target" in run.stdout else run.stdout
    return run.returncode, grids, run.stdout


def rows(path):
    return [line for line in Path(path).read_text().splitlines() if line.strip() and not line.startswith("#")]


def fail(message, printed):
    print(f"sets_check: error: {message}; the matrix printed:\n{printed}")
    return 1


def found_then_kept(name, work):
    """A copy of sets/<name> without its findings: its grid is grid.txt and the run fails; --update of the
    rows that the run left (--merge, as a run's own --update writes them after its builds) writes the rows
    of rows.txt, and the same run then passes. The copy's folder, or None where it does not."""
    kernels = work / name
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(HERE / "sets" / name, kernels, ignore=shutil.ignore_patterns("grid.txt", "rows.txt"))
    status, grids, printed = matrix(kernels, work)
    if status != 1 or grids != (HERE / "sets" / name / "grid.txt").read_text():
        return fail(f"without findings, the run ended {status}, not 1, or its grids are not those of grid.txt", printed)
    left = [str(f) for f in (work / "build").glob("**/matrix/*.rows")]
    status, _, printed = matrix(kernels, work, "--update", "--merge", *left, cell=[])
    if status != 0 or rows(kernels / "findings.txt") != rows(HERE / "sets" / name / "rows.txt"):
        return fail(f"--update of its rows ended {status}, or wrote other rows than rows.txt", printed)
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
              "kernel_code: error: add12 wrong_once: [1234, 3456] 4095!=4094, wrong at 1 of 16777216 tuples"]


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
    # x86-64's full configurations compare every tuple natively: the one wrong pair is a row of each, and
    # --update writes those rows, and that each compared every tuple, so that their merge then passes.
    status, grids, printed = matrix(kernels, work, "--full", cell=["x86-64"])
    if status != 1 or not all(line in grids.splitlines() for line in FULL_LINES):
        return fail(f"its full configurations ended {status}, not 1, or their grid lacks " + " / ".join(FULL_LINES), printed)
    rows_files = [str(f) for f in (work / "build").glob("**/full/*.rows")]
    for options in (["--update"], []):
        run = subprocess.run([sys.executable, "-B", str(MATRIX), "--kernels", str(kernels), "--merge", *rows_files,
                              *options], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0 or EVERY_ONE not in run.stdout:
            return fail(f"the merge of the full configurations' rows {' '.join(options)} ended {run.returncode}, not 0, "
                        f"or its grid does not say {EVERY_ONE}", run.stdout)
    print("sets_check: tuples: the grid says which passes tried a choice, and their choice met the edge value; "
          "every pair met the one wrong pair, in the full configurations' rows too")
    return 0


# What the grid of x86-64's full configurations says of add12, whose every pair their native check compares
FULL_LINES = ["| x86-64 `-flto` | not run | **wrong at -O3** | not run | **wrong at -O3** | not run | not run | not run | not run |",
              "- x86-64 `-flto`, g++ 12, -O3: `add12_wrong_once` (wrong at 1 of its 16,777,216 tuples, the first [1234, 3456] "
              "4095!=4094), `narrow_off_by_one` (wrong at 1 of its 4,294,967,296 argument values, the first [32768] "
              "32767!=-32768)."]
EVERY_ONE = "`add12` 65,536 chosen of its 16,777,216 tuples (every one in x86-64 `-flto` g++ 12 -O3, x86-64 `-flto` clang++ 14 -O3)"


def public(work):
    if not isinstance(found_then_kept("public", work), Path):
        return 1
    print("sets_check: public: the loop of a public count runs one path for each count, the same loop of a "
          "secret count leaks it; --update wrote its rows, and the same run then passed")
    return 0


def matching(work):
    shutil.rmtree(work, ignore_errors=True)
    status, _, printed = matrix(HERE / "sets" / "matching", work)
    if status != 0:
        return fail(f"the run ended {status}", printed)
    print("sets_check: matching: every body found by its address, and watched call by call")
    return 0


# Of each set whose kernel stops the check: the options of its run, and the line of its grid's list.
STOPS = {"traps": ([], "- x86-64, g++ 12, -O2: broken: kernel_code --fixture stopped by SIGFPE in inverse_div at [7]."),
         "spins": (["--timeout", "2"],
                   "- x86-64, g++ 12, -O2: timed out: kernel_code --fixture did not end within 2 s, in same_spin at [9].")}


def stops(work):
    """Both sets in one run of the matrix, each a run of its own that --then joins: each run's summary and
    grid follow, each with its one line."""
    shutil.rmtree(work, ignore_errors=True)
    (first, (options, _)), (second, (more, _)) = STOPS.items()
    status, grids, printed = matrix(HERE / "sets" / first, work, *options, *CELL, "--then", "--kernels",
                                    str(HERE / "sets" / second), *more, *CELL, cell=[])
    summaries = [line for line in printed.splitlines() if line.startswith("== ") and " passed, " in line]
    # each named by its own arguments, not by the folder that the joined runs share
    if len(summaries) != len(STOPS) or any(f"sets/{name} " not in said or "--into" in said
                                           for name, said in zip(STOPS, summaries)):
        return fail("the joined run did not give a summary of each set's run, in order, in its own words", printed)
    for name, (options, line) in STOPS.items():
        if status != 1 or line not in grids.splitlines():
            return fail(f"{name}: the run ended {status}, not 1, or its grid's list has no line {line}", printed)
        if not any(said.startswith(f"matrix: error: {name}: x86-64 - gcc-12 -O2 on: ") for said in grids.splitlines()):
            return fail(f"{name}: no line of its build's failure names its set", printed)
    print("sets_check: stops: a trap and a kernel that never returns each fail their build, named in one line, "
          "in one run of both")
    return 0


def unwatched(work):
    """A build of sets/matching without the witness (SATWARDEN_WITNESS=OFF), at -O2 as a cell builds it."""
    shutil.rmtree(work, ignore_errors=True)
    build = work / "build"
    configure = ["cmake", "--preset", "x86-64", "-B", str(build), "-G", "Ninja", "-DCMAKE_CXX_COMPILER=g++-12",
                 f"-DSATWARDEN_KERNELS={HERE / 'sets' / 'matching'}", "-DCMAKE_BUILD_TYPE=Matrix",
                 "-DCMAKE_CXX_FLAGS_MATRIX=-O2", "-DSATWARDEN_UNIT_TESTS=OFF", "-DSATWARDEN_WITNESS=OFF"]
    for step in (configure, ["cmake", "--build", str(build), "--target", "kernel_code", "kernel_loops"]):
        run = subprocess.run(step, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0:
            return fail(f"{' '.join(step)} ended {run.returncode}", run.stdout)
    line = "verdict: error: not watched: SATWARDEN_WITNESS is OFF, so no witness watched kernel_code, kernel_loops"
    for accept, passes in (("OFF", False), ("ON", True)):
        again = subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), f"-DSATWARDEN_ACCEPT_UNWATCHED={accept}"],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if again.returncode != 0:
            return fail(f"with SATWARDEN_ACCEPT_UNWATCHED={accept} the configure step ended {again.returncode}", again.stdout)
        run = subprocess.run(["ctest", "--test-dir", str(build), "-R", "^verdict$", "-V"], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True)
        if (run.returncode == 0) != passes or (not passes and line not in run.stdout):
            return fail(f"with SATWARDEN_ACCEPT_UNWATCHED={accept} the verdict {'failed' if passes else 'passed'}, "
                        f"or did not say: {line}", run.stdout)
    rows_file = build / "proof" / "findings.rows"
    first = rows_file.read_text().splitlines()[0]
    if not first.startswith("ran x86-64 - gcc-12 -O2 on unwatched check:kernel_code,kernel_loops branch_scan:"):
        return fail("its rows file's ran line does not say that no witness ran", first)
    merge = [sys.executable, "-B", str(MATRIX), "--kernels", str(HERE / "sets" / "matching"), "--merge", str(rows_file)]
    for options, status, words in (([], 1, "not watched at -O2"), (["--accept-unwatched"], 0, "accepted")):
        run = subprocess.run(merge + options, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != status or words not in run.stdout:
            return fail(f"--merge {' '.join(options)} of its rows ended {run.returncode}, not {status}, or its grid "
                        f"does not say \"{words}\"", run.stdout)
    print("sets_check: unwatched: a build that no witness watched fails, but where it is accepted, and says so")
    return 0


def witness(work):
    """sets/witness in the cell of qemu's plugin and in one of the WebAssembly probes: each run passes
    against its findings.txt, which lists a load and a store at one address as two sequences, and a
    static's guard, taken at the first call alone, as one path."""
    shutil.rmtree(work, ignore_errors=True)
    for cell in (CELL, ["wasm32", "clang-19", "-O2"]):
        status, _, printed = matrix(HERE / "sets" / "witness", work, cell=cell)
        if status != 0:
            return fail(f"{' '.join(cell)}: the run ended {status}", printed)
    print("sets_check: witness: a load and a store at one address differ, under qemu and in WebAssembly; a first "
          "call's set-up is no path")
    return 0


def main(argv):
    checks = {"kinds": kinds, "tuples": tuples, "public": public, "matching": matching, "stops": stops,
              "unwatched": unwatched, "witness": witness}
    if len(argv) != 3 or argv[1] not in checks:
        print(__doc__, file=sys.stderr)
        return 2
    return checks[argv[1]](Path(argv[2]).resolve())


if __name__ == "__main__":
    sys.exit(main(sys.argv))
