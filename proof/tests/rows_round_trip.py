#!/usr/bin/env python3
"""Every row that a verdict writes is read back alike by every reader: rows.py (a rows file),
tables.py (findings.txt, and its check of a set's tables), readme_findings.py (the grids) and matrix.py
(--merge, and --update, after which the same --merge passes). The rows are of every kind, each at the
limits of how it is written: eight paths in full and nine as a count, three runs of values in full and
four as a count, wrong results of one, two and three arguments at the extremes of 64 bits. --update
drops the rows and tuples of what the set and the targets no longer have.

    rows_round_trip.py <folder>
"""
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "host"))
import rows  # noqa: E402
import tables  # noqa: E402

MATRIX = HERE.parent / "matrix.py"
KEY = tables.Key("x86-64", "-", "gcc-12", "-O2", "on")
FULL = tables.Key("x86-64", "-flto", "gcc-12", "-O3", "on")  # a build that compares every tuple natively
# Paths of argument values: as many as are shown in full, then one more; runs of values likewise.
SHOWN = [[v] for v in range(0, 2 * tables.Paths.PATHS_SHOWN, 2)]
MORE = SHOWN + [[99]]
RUNS = [list(range(n * 10, n * 10 + 3)) for n in range(tables.Paths.RUNS_SHOWN)]
MORE_RUNS = RUNS + [[100]]
# Of each build, each kernel's kind and what it is.
FOUND = [
    (KEY, "one_a", "branches", "bge,blt*2"),
    (KEY, "one_a", "paths", str(tables.Paths.of(SHOWN))),
    (KEY, "one_b", "branches", "jne"),
    (KEY, "one_b", "paths", str(tables.Paths.of(MORE))),
    (KEY, "one_b", "addresses", str(tables.Paths.of([sum(RUNS, []), [5]]))),
    (KEY, "one_c", "addresses", str(tables.Paths.of([sum(MORE_RUNS, []), [5]]))),
    (KEY, "one_c", "vartime", "idivl,__udivdi3*2,divl@helper"),
    (KEY, "one_a", "access", "prefetcht0,vgatherdps@helper"),
    (KEY, "one_a", "unread", "syscall,call*2,memcpy@helper"),
    (KEY, "one_b", "cores", "pext,pdep@helper*2"),
    (KEY, "one_b", "unreached", "fdiv@__sfp_handle_exceptions,vdiv.f32@__feraiseexcept*2,getpid"),
    (KEY, "one_b", "predicated", "ldrne,mulmi"),
    (KEY, "one_c", "wrong", "1@-32768:0!=255"),
    (KEY, "two_a", "wrong", "14411@0,-32767:32767!=0"),
    (FULL, "two_a", "wrong", "16777216@0,-32767:32767!=0"),
    (KEY, "wide_a", "wrong", "1@-9223372036854775808,18446744073709551615:-1!=9223372036854775807"),
    (KEY, "three_a", "wrong", "3@0,-1,7:1!=0"),
]
PASSES = ["one", "two", "wide", "three"]
# The tuples of each pass, then of each build that compared every one natively, as tuples.txt orders them
TRIES = [tables.Tries("two", 65536, 2**32), tables.Tries("wide", 65536, 2**128), tables.Tries("three", 4096, 4096),
         tables.Tries("two", 2**32, 2**32, FULL)]
# What the grid's list must say of the wrong rows of several arguments
SAID = ["unwatched access in `prefetcht0` `vgatherdps@helper`", "calls code not read: `syscall` `call*2` `memcpy@helper`",
        "variable time on AMD Excavator, Zen, Zen+ and Zen 2 in `pext` `pdep@helper*2`", "predicated `ldrne` `mulmi`",
        "`two_a` (wrong at 14411 of the 65,536 chosen tuples, the first [0, -32767] 32767!=0)",
        "`two_a` (wrong at 16777216 of its 4,294,967,296 tuples, the first [0, -32767] 32767!=0)",
        "`three_a` (wrong at 3 tuples, the first [0, -1, 7] 1!=0)",
        "[-9223372036854775808, 18446744073709551615] -1!=9223372036854775807",
        "`two` 65,536 chosen of its 4,294,967,296 tuples (every one in x86-64 `-flto` g++ 12 -O3)"]


def fail(message, printed=""):
    print(f"rows_round_trip: error: {message}" + (f"; it printed:\n{printed}" if printed else ""))
    return 1


def merge(folder, *options):
    return subprocess.run([sys.executable, "-B", str(MATRIX), "--kernels", str(folder), "--merge",
                           str(folder / "cell.rows"), str(folder / "full.rows"), *options], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True)


def main(argv):
    folder = Path(argv[1]).resolve()
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    (folder / "kernel_set.hpp").write_text("// the set of these rows, which no build compiles\n")
    found = [tables.Row(*key, "body", kernel, kind, what) for key, kernel, kind, what in FOUND]
    found.append(tables.Row(*KEY, "inlined", "one_b", "paths", found[3].what))
    kernels = sorted({r.kernel for r in found})
    for r in found:
        problem = tables.row_problem(r, tables.matrix(), kernels)
        if problem:
            return fail(f"{r}: {problem}")
    tools = {"check": ("kernel_code", "kernel_loops"), "branch_scan": ("kernel_code", "kernel_loops"),
             "path_witness": ("kernel_code", "kernel_loops"), "flow_witness": ("kernel_code", "kernel_loops")}
    # The cell's rows file, and the full configuration's, whose check compared every tuple natively
    rows.write(folder / "cell.rows", rows.Ran(KEY, "differs", tools), [], [r for r in found if r.key == KEY],
               TRIES[:-1], PASSES, kernels)
    every = {**tools, "check": ("kernel_loops",), "every_tuple": ("kernel_code",)}
    rows.write(folder / "full.rows", rows.Ran(FULL, "differs", every), [], [r for r in found if r.key == FULL],
               TRIES, PASSES, kernels)
    back = rows.read([folder / "cell.rows", folder / "full.rows"])
    if (sorted(back.rows) != sorted(found) or back.tries != TRIES or back.ran[KEY].tools != tools or back.ran[FULL].tools != every
            or back.kernels != set(kernels)):
        return fail("rows files read back are not what was written", (folder / "cell.rows").read_text())
    # No table lists them yet, but rows and tuples of a kernel, a pass and a build that the set and the
    # targets no longer have: the merge fails; --update drops those and writes these, then it passes.
    stale = [tables.Row(*KEY, "body", "gone_a", "branches", "jne"),
             tables.Row("x86-64", "-", "gcc-10", "-O2", "on", "body", "one_a", "branches", "jne")]
    (folder / tables.FINDINGS_NAME).write_text("".join(f"{r}\n" for r in stale))
    (folder / tables.TUPLES_NAME).write_text("gone 65536 of 4294967296\n")
    run = merge(folder)
    if run.returncode != 1 or "its rows are not those that its tables list" not in run.stdout:
        return fail(f"--merge of rows that no table lists ended {run.returncode}, not 1", run.stdout)
    run = merge(folder, "--update")
    if run.returncode != 0:
        return fail(f"--merge --update ended {run.returncode}, not 0", run.stdout)
    written = tables.findings(folder / tables.FINDINGS_NAME, kernels)
    if sorted(written) != sorted(found) or tables.tuples(folder / tables.TUPLES_NAME, PASSES) != TRIES:
        return fail("findings.txt or tuples.txt read back is not what --update wrote",
                    (folder / tables.FINDINGS_NAME).read_text())
    run = merge(folder)
    if run.returncode != 0 or not all(said in run.stdout for said in SAID):
        return fail(f"--merge right after --update ended {run.returncode}, not 0, or its list does not say "
                    + " / ".join(SAID), run.stdout)
    listing = folder / "kernel_set.txt"
    listing.write_text(f"folder {folder}\n" + "".join(f"pass {p} {p}_ref\n" for p in PASSES)
                       + "".join(f"kernel {k} {k.split('_')[0]} {k.split('_')[1]} {k}\n" for k in kernels))
    check = subprocess.run([sys.executable, "-B", str(HERE.parent / "host" / "tables.py"), "check", str(listing)],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if check.returncode != 0:
        return fail(f"tables.py check of the tables written ended {check.returncode}", check.stdout)
    print(f"rows_round_trip: {len(found)} rows of every kind read back alike by every reader")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
