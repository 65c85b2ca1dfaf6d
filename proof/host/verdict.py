#!/usr/bin/env python3
"""The verdict on one build: runs its tools, gathers the rows of what they find, and compares them with
the rows of the build's key in its kernel set's findings.txt. The one place where a build passes or
fails on its findings.

    verdict.py <rows file> --kernels <kernel_set.txt> --build <target> <flags> <compiler> <level> <mends>
               [--runner <command>... --] [check <program>]... [branch_scan <its arguments>]
               [path_witness <its arguments>]...

Each tool prints what it sees and gives it as rows (tables.py), whatever the table lists:
- check: the program (kernel_code, kernel_loops), run as its tests run it (--runner: qemu-user, wine,
  Node.js, or nothing on the build machine), compares each body with its reference at every argument
  value; each that differs somewhere is a row of kind "wrong";
- branch_scan.py, on either program: rows of kind "branches" (of kernel_code's bodies alone) and
  "vartime";
- path_witness.py, on either program: rows of kind "paths" and "addresses".
harness.hpp's fixtures, each a kernel that leaks in its own way, make no row, but each tool must see
what they are: the check, that the branching one (no clamp) gives wrong results and the others none;
the scan, the branch and the division; the witness, the branch's paths and the table's addresses.
The verdict then prints one line for each finding that differs from the table: one found that the table
does not list, one listed that is not found, one whose what differs; and one for each body that runs
several paths where the scan names no branch (a hole in the scan's rules). A tool that cannot do its work
(a program that stops, a tracer that dies, a fixture that a tool does not see for what it is) breaks the
build. The rows file gets "ran <key> passed|differs|broken", then every row found, for the matrix
(matrix.py), which gathers them into its grids and can write them into findings.txt (--update).
"""
import re
import subprocess
import sys
from pathlib import Path

import bodies
import branch_scan
import path_witness
import tables

TOOLS = {"check": None, "branch_scan": branch_scan.run, "path_witness": path_witness.run}
# Where each tool's arguments name its program and the ISA
PROGRAM_AND_ISA = {"check": (0, None), "branch_scan": (1, 2), "path_witness": (2, 3)}
USAGE = ("verdict.py <rows file> --kernels <kernel_set.txt> --build <target> <flags> <compiler> <level> <mends>"
         " [--runner <command>... --] [check <program>]... [branch_scan <its arguments>] [path_witness <its arguments>]...")
# harness.hpp's fixtures: the one that the programs' check must see give wrong results, every one, and
# what each tool must see in them
FIXTURES = BRANCHING, TABLE, DIVISION = ("branching_fixture", "table_fixture", "division_fixture")
WRONG_FIXTURE = BRANCHING
FIXTURE_OPTIONS = {"branch_scan": ["--branching", BRANCHING, "--dividing", DIVISION],
                   "path_witness": ["--branching", BRANCHING, "--addressing", TABLE]}
# program.hpp's line for each tuple of argument values at which a body gives another result than its
# reference: "<program>: error: <pass> <label>: [<value>, ...] <reference's>!=<body's>"
WRONG = re.compile(r"^\w+: error: (\S+) (\S+): \[(-?\d+(?:, -?\d+)*)\] (-?\d+)!=(-?\d+)$")


def runs(args):
    """The tools to run, [(tool, its arguments)], each from its name on; None if the first is none."""
    found = []
    for arg in args:
        if arg in TOOLS:
            found.append((arg, []))
        elif not found:
            return None
        else:
            found[-1][1].append(arg)
    return found


def check(program, runner, key, listed):
    """The program's own comparison of its bodies with their references, the fixtures' too (--fixture),
    a line for each argument value at which one differs: (whether it ran and saw the branching fixture
    alone of them give wrong results, a row for each body that differs, with how often and where first).
    Of each such body's lines the first is shown."""
    run = subprocess.run([*runner, program, "--fixture"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    wrong = {}
    for line in run.stdout.replace("\r", "").splitlines():
        m = WRONG.match(line)
        if m is None:
            print(f"check: {line}")
            continue
        kernel = f"{m.group(1)}_{m.group(2)}"
        if kernel not in wrong:
            print(f"check: {line}")
            wrong[kernel] = [0, m.group(3).replace(" ", ""), *m.group(4, 5)]
        wrong[kernel][0] += 1
    for kernel, (count, *_) in wrong.items():
        if count > 1:
            print(f"check: ... and at {count - 1} more tuples of {kernel}")
    code = listed.bodies[0].code
    rows = [tables.Row(*key, code, kernel, "wrong", str(tables.Wrong(*first)))
            for kernel, first in wrong.items() if kernel not in FIXTURES]
    others = [kernel for kernel in FIXTURES if kernel in wrong and kernel != WRONG_FIXTURE]
    ran = run.returncode == 1 and WRONG_FIXTURE in wrong and not others
    if not ran:
        print(f"verdict: error: {' '.join([*runner, program])} --fixture stopped with status {run.returncode}"
              + ("" if WRONG_FIXTURE in wrong else f", and did not see {WRONG_FIXTURE}, which is no clamp, give a wrong result")
              + "".join(f", and saw {kernel} give a wrong result" for kernel in others))
    return ran, rows


def chosen(kernels):
    """One line for each pass of which the build and the set's tuples.txt say another choice of tuples."""
    said = tables.tuples(kernels.tuples)
    return ([f"pass {t.name} tries {t.count} of its {t.domain} tuples, which {kernels.tuples} does not list"
             for t in kernels.tries if t not in said] +
            [f"{kernels.tuples} lists {t}, which this build does not try" for t in said if t not in kernels.tries])


def compare(found, listed, table):
    """One line for each finding in which the rows found and the rows listed differ."""
    mine = {r.finding: r for r in listed}
    seen = {r.finding: r for r in found}
    lines = []
    for finding, r in seen.items():
        if finding not in mine:
            lines.append(f"found {r}, which {table} does not list")
        elif mine[finding].what != r.what:
            lines.append(f"found {r}, where {table} lists {mine[finding].what}")
    lines += [f"{table} lists {r}, which this build does not find" for finding, r in mine.items() if finding not in seen]
    return lines + tables.rows_problem(found)


def main(argv):
    args = argv[2:]
    key, kernels, runner = None, None, []
    while args[:1] in (["--kernels"], ["--build"], ["--runner"]):
        if args[0] == "--kernels":
            kernels, args = tables.kernel_set(args[1]), args[2:]
        elif args[0] == "--build":
            key = tables.Key(*args[1:1 + len(tables.Key._fields)])
            args = args[1 + len(key):]
        else:
            end = args.index("--") if "--" in args else len(args)
            runner, args = args[1:end], args[end + 1:]
    todo = runs(args)
    if len(argv) < 2 or key is None or kernels is None or not todo:
        print("usage: " + USAGE, file=sys.stderr)
        return 2
    # The ISA, which the scan and the witness name, says how a listing's addresses read (ARM's Thumb bit).
    isa = next((tool_args[PROGRAM_AND_ISA[tool][1]] for tool, tool_args in todo if tool != "check"), "")
    broken, found, listings = False, [], {}
    for tool, tool_args in todo:
        program = tool_args[PROGRAM_AND_ISA[tool][0]]
        if program not in listings:
            listings[program], problem = bodies.run_listing([*runner, program], isa)
            if listings[program] is None:
                print(f"verdict: error: {problem}")
        if listings[program] is None:
            broken = True
            continue
        if tool == "check":
            ran, rows = check(program, runner, key, listings[program])
        else:
            status, rows = TOOLS[tool]([tool, *tool_args, "--build", *key, *FIXTURE_OPTIONS[tool]], listings[program])
            ran = status == 0
        broken |= not ran
        found += rows
    # A fixture is no kernel of the set: whatever a tool finds in one is no row (a division that calls the
    # runtime's routine runs several paths, say).
    found = list(dict.fromkeys(r for r in found if r.kernel not in FIXTURES))
    differences = compare(found, tables.expected(key, kernels), kernels.findings) + chosen(kernels)
    for line in differences:
        print(f"verdict: error: {line}")
    status = "broken" if broken else "differs" if differences else "passed"
    lines = [f"ran {key} {status}", *(f"tries {t}" for t in kernels.tries), *map(str, found)]
    Path(argv[1]).write_text("".join(f"{line}\n" for line in lines))
    print(f"verdict: {status}: {len(found)} row{'' if len(found) == 1 else 's'} found, in {argv[1]}")
    return 0 if status == "passed" else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
