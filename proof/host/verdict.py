#!/usr/bin/env python3
"""The verdict on one build: runs its tools, gathers the rows of what they find, and compares them with
the rows of the build's key in its kernel set's findings.txt. The one place where a build passes or
fails on its findings, and where the matrix judges the rows files of many builds (judge).

    verdict.py <rows file> --kernels <kernel_set.txt> --build <target> <flags> <compiler> <level> <mends>
               [--timeout <seconds>] [--unwatched <why>] [--accept-unwatched] [--updating]
               [--runner <command>... --] [check <program>]... [every_tuple <program>] [branch_scan <its arguments>]...
               [path_witness <its arguments>]...

Each tool prints what it sees and gives it as rows (tables.py), whatever the table lists:
- check: the program (kernel_code, kernel_loops), run as its tests run it (--runner: qemu-user, wine,
  Node.js, or nothing on the build machine), compares each body with its reference at every tuple its
  pass tries; each that differs somewhere is a row of kind "wrong" (how many tuples, the first, both
  results);
- every_tuple: the same check, natively, at every tuple of each pass that has at most 2^32 of them
  (kernel_code --every-tuple), in place of the check of that program;
- branch_scan.py, on either program: rows of kind "branches" (of kernel_code's bodies alone),
  "vartime", "cores", "access", "predicated", "unread" and "unreached";
- path_witness.py, on either program: rows of kind "paths" and "addresses".
The witness of a program runs before its scan, and hands it what the calls ran (<program>.ran beside
the rows file: their --ran), so that the scan names what it finds in called code that no call ran as
"unreached"; where no witness ended well, the scan counts all code as run.
harness.hpp's fixtures, each a kernel that leaks in its own way, make no row, but each tool must see
what they are: the check, that the branching one (no clamp) gives wrong results and the others none;
the scan, the branch, the division, the division in a called function that runs at every call (of
variable time, never in code no call reached), the call through a pointer, the load made or not (a branch, or a
predicated load) and the prefetch, where the target has one; the witness, the branch's paths and the
table's addresses.

The verdict then prints one line for each finding that differs from the table: one found that the table
does not list, one listed that is not found, one whose what differs; and one for each body that runs
several paths where the scan names no branch (a hole in the scan's rules). A tool that cannot do its
work (a program that stops or traps, a tracer that dies, a fixture that a tool does not see for what it
is) breaks the build; one that does not end within its time-out (--timeout, 600 s for each program it
runs) times it out, and the line names the program, the kernel and, where the program could say it, the
tuple. A build whose target has a witness (proof/targets.txt: watched by) that did not watch every
program it checked is not watched (--unwatched says why: no tracer), and fails unless it is accepted
(--accept-unwatched). --updating: the matrix writes the set's tables anew after this build (--update),
so rows and tuples of kernels, passes or builds that the set or targets.txt no longer has are left
for it to drop, not compared. The rows file (rows.py) gets "ran <key> <ending> <tool>:<program>,...", a line
for each failure, the set's passes and kernels, the tuples its passes try, then every row found.
"""
import contextlib
import io
import re
import sys
from pathlib import Path
from typing import NamedTuple

import bodies
import branch_scan
import flow_witness
import path_witness
import rows as rows_file
import tables

TOOLS = {"check": None, "every_tuple": None, "branch_scan": branch_scan.run, "path_witness": path_witness.run,
         "flow_witness": flow_witness.run}
# Where each tool's arguments name its program and the ISA
PROGRAM_AND_ISA = {"check": (0, None), "every_tuple": (0, None), "branch_scan": (1, 2), "path_witness": (2, 3),
                   "flow_witness": (2, 3)}
USAGE = ("verdict.py <rows file> --kernels <kernel_set.txt> --build <target> <flags> <compiler> <level> <mends>"
         " [--timeout <seconds>] [--unwatched <why>] [--accept-unwatched] [--updating] [--runner <command>... --]"
         " [check <program>]... [every_tuple <program>] [branch_scan <its arguments>]... [path_witness <its arguments>]..."
         " [flow_witness <its arguments>]...")
TIMEOUT = 600
# The order in which the tools run, whatever the order of the arguments
ORDER = {"check": 0, "every_tuple": 0, "path_witness": 1, "branch_scan": 2, "flow_witness": 3}
# harness.hpp's fixtures: the one that the programs' check must see give wrong results, every one, and
# what each tool must see in them
FIXTURES = BRANCHING, TABLE, DIVISION, CALLED, INDIRECT, PREDICATED, PREFETCH, TAINTED = (
    "branching_fixture", "table_fixture", "division_fixture", "called_fixture", "indirect_fixture",
    "predicated_fixture", "prefetch_fixture", "tainted_fixture")
WRONG_FIXTURE = BRANCHING
FIXTURE_OPTIONS = {"branch_scan": ["--branching", BRANCHING, "--dividing", DIVISION, "--calling", CALLED,
                                   "--following", INDIRECT,
                                   "--predicating", PREDICATED, "--prefetching", PREFETCH],
                   "path_witness": ["--branching", BRANCHING, "--addressing", TABLE],
                   "flow_witness": ["--tainting", TAINTED,
                                    *[word for f in FIXTURES if f != TAINTED for word in ("--fixture", f)]]}
# program.hpp's lines: a body that gives another result than its reference somewhere, with its first
# such tuple and at how many it differs; what the check runs now; a trap or a stop, where it ran
# (a tuple's arrays as runs of their elements, "{0*31, 1}"; an array's element that differs, "1[3]")
WRONG = re.compile(r"^\w+: error: (\S+) (\S+): \[((?:[-\d, {}*]|out)+)\]( \d+\[\d+\])? "
                   r"(-?\d+)!=(-?\d+), wrong at (\d+) of \d+ (?:chosen )?(?:argument values|tuples)$")
CHECKING = re.compile(r"^\w+: checking (\S+) (\S+)$")
STOPPED = re.compile(r"^\w+: error: (?:(\S+) (\S+): (\[[^]]*\]) )?stopped by (\w+)$")
TIMED_OUT = bodies.TIMED_OUT


class Ended(NamedTuple):
    """What one run of a tool gave: its status (0, 1 where it broke, TIMED_OUT), its rows, and the lines
    of why it did not do its work."""
    status: int
    rows: list
    why: list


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


def check(program, runner, key, listed, every, timeout):
    """The program's own comparison of its bodies with their references, the fixtures' too (--fixture),
    at every tuple where every: a row for each body that differs, with how often and where first, and
    whether it ran and saw the branching fixture alone of them give wrong results."""
    options = ["--fixture", *(["--every-tuple"] if every else [])]
    shown = " ".join([Path(program).name, *options])
    try:
        printed, status, said = bodies.run_for([*runner, program, *options], timeout)
        timed_out = False
    except bodies.TimedOut as e:
        printed, status, said, timed_out = e.printed, None, "", True
    except bodies.Failed as e:
        return Ended(1, [], [str(e)])
    wrong, running, stops = {}, None, []
    for line in printed.replace("\r", "").splitlines():
        if m := WRONG.match(line):
            kernel = f"{m.group(1)}_{m.group(2)}"
            wrong[kernel] = tables.Wrong(int(m.group(7)), m.group(3).replace(" ", ""), *m.group(5, 6),
                                         (m.group(4) or "").strip())
            if kernel == WRONG_FIXTURE:
                print(f"check: {WRONG_FIXTURE} is wrong at {wrong[kernel].count} values, as it must be: it is no clamp")
                continue
        elif m := CHECKING.match(line):
            running = f"{m.group(1)}_{m.group(2)}"
            continue
        elif m := STOPPED.match(line):
            where = f"{m.group(1)}_{m.group(2)} at {m.group(3)}" if m.group(1) else "before its first body"
            stops.append(f"{shown} stopped by {m.group(4)} in {where}")
        print(f"check: {line}")
    if timed_out:
        where = next((s.split(" in ", 1)[1] for s in stops if "SIGTERM" in s), running)
        return Ended(TIMED_OUT, [], [f"{shown} did not end within {timeout:g} s" + (f", in {where}" if where else "")])
    code = listed.bodies[0].code
    found = [tables.Row(*key, code, kernel, "wrong", str(first)) for kernel, first in wrong.items()
             if kernel not in FIXTURES]
    others = [kernel for kernel in FIXTURES if kernel in wrong and kernel != WRONG_FIXTURE]
    if stops or status not in (0, 1):
        return Ended(1, found, stops[:1] or [f"{shown} stopped with status {status}" + (f": {said}" if said else "")
                                             + (f", in {running}" if running else "")])
    if status != 1 or WRONG_FIXTURE not in wrong or others:
        why = (f"{shown} ended with status {status}" +
               ("" if WRONG_FIXTURE in wrong else f", and did not see {WRONG_FIXTURE}, which is no clamp, give a wrong result")
               + "".join(f", and saw {kernel} give a wrong result" for kernel in others))
        return Ended(1, found, [why])
    return Ended(0, found, [])


class Said(io.TextIOBase):
    """Standard output as a tool prints it, kept too: the lines with which it fails."""

    def __init__(self, tool):
        self.tool, self.parts = tool, []

    def write(self, text):
        self.parts.append(text)
        return sys.__stdout__.write(text)

    def errors(self):
        return [line.split(": error: ", 1)[1] for line in "".join(self.parts).splitlines()
                if line.startswith(f"{self.tool}: error: ")]


def tool(name, args, key, listed, timeout):
    """One run of the scan or the witness, in this process: what it gave."""
    said = Said(name)
    with contextlib.redirect_stdout(said):
        status, found = TOOLS[name]([name, *args, "--build", *key, *FIXTURE_OPTIONS[name],
                                     *(["--timeout", str(timeout)] if name in ("path_witness", "flow_witness") else [])], listed)
    program = Path(args[PROGRAM_AND_ISA[name][0]]).name
    return Ended(status, found, [f"{name} of {program}: {line}" for line in said.errors()] if status else [])


def chosen(kernels, key, every, updating=False):
    """One line for each pass of which the build and the set's tuples.txt say another choice of tuples:
    each pass's choice, and where the build compares every tuple natively (every), of this key's."""
    said = tables.tuples(kernels.tuples, kernels.passes or None, stale=updating)
    tries = [*kernels.tries, *natively(kernels.tries, key, every)]
    mine = [t for t in said if t.key in (None, key)]
    return ([f"pass {t.name} tries {t.count} of its {tables.power(t.domain)} tuples{in_key(t)}, which {kernels.tuples} does not list"
             for t in tries if t not in said] +
            [f"{kernels.tuples} lists {t}, which this build does not try" for t in mine if t not in tries])


def in_key(t):
    return " natively in this build" if t.key else ""


def natively(tries, key, every):
    """What a build that compares every tuple natively compares of each pass that tries a choice."""
    return [tables.Tries(t.name, t.domain, t.domain, key) for t in tries if every and not t.every and t.native]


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


def unwatched(key, ran):
    """Where a build's target has a witness (proof/targets.txt: its path witness, and its data-flow
    witness where its flow line names one) that did not watch every program it checked: the programs it
    did not watch."""
    m = tables.matrix()
    target = m.target(key.target)
    if target is None:
        return []
    missing = set()
    if target.watched != "-":
        missing |= ran.checked() - set(ran.tools.get("path_witness", ()))
    if m.flow_of(target.name):
        missing |= ran.checked() - set(ran.tools.get("flow_witness", ()))
    return sorted(missing)


class Judged(NamedTuple):
    """A build's rows judged against the tables as they are: how it ended (rows.ENDINGS), whether that
    fails the run, and the lines of why."""
    ending: str
    fails: bool
    why: list
    accepted: bool = False  # a build that no witness watched, accepted so
    flowed: bool = False  # whether the data-flow witness watched it


def judge(gathered, folder, accept_unwatched=False):
    """The builds of rows files, each judged against its set's tables as they are now (folder: the set's):
    {key: Judged}. A build passes where it ran every tool its target has on every program it built and
    its rows are those that findings.txt lists for its key, or where its compiler fails as failures.txt
    lists; one that no witness watched passes so only where accept_unwatched says so."""
    table = Path(folder) / tables.FINDINGS_NAME
    listed = tables.findings(table, gathered.kernels or None, stale_ok=True)
    failing = tables.failures(Path(folder) / tables.FAILURES_NAME)
    said = tables.tuples(Path(folder) / tables.TUPLES_NAME, gathered.passes or None, stale=True)
    judged = {}
    for key, ran in gathered.ran.items():
        why = list(gathered.failed.get(key, []))
        if ran.ending == "compiler":
            judged[key] = Judged("compiler", failing.get(key) != ran.words, [ran.words])
            continue
        if ran.ending in ("broken", "timed-out"):
            judged[key] = Judged(ran.ending, True, why)
            continue
        differences = compare([r for r in gathered.rows if r.key == key], [r for r in listed if r.key == key],
                              tables.FINDINGS_NAME)
        # the tuples that the build tries, where its rows file says them, against tuples.txt
        tried = [t for t in gathered.tries if t.key in (None, key)]
        if tried and set(tried) != {t for t in said if t.key in (None, key)}:
            differences.append(f"its passes try other tuples than {tables.TUPLES_NAME} lists")
        blind = unwatched(key, ran)
        if ran.ending == "unwatched" or blind:
            told = why or [f"no witness watched {', '.join(blind) or 'its programs'}"]
            judged[key] = Judged("unwatched", not accept_unwatched or bool(differences), told + differences,
                                 accept_unwatched)
        else:
            judged[key] = Judged("differs" if differences else "passed", bool(differences), differences,
                                 flowed=bool(ran.tools.get("flow_witness")))
    return judged


def main(argv):
    args = argv[2:]
    key, kernels, runner, timeout, blind_why, accept, updating = None, None, [], TIMEOUT, None, False, False
    while args[:1] in (["--kernels"], ["--build"], ["--runner"], ["--timeout"], ["--unwatched"], ["--accept-unwatched"],
                       ["--updating"]):
        if args[0] == "--kernels":
            kernels, args = tables.kernel_set(args[1]), args[2:]
        elif args[0] == "--build":
            key = tables.Key(*args[1:1 + len(tables.Key._fields)])
            args = args[1 + len(key):]
        elif args[0] == "--timeout":
            timeout, args = float(args[1]), args[2:]
        elif args[0] == "--unwatched":
            blind_why, args = args[1], args[2:]
        elif args[0] == "--accept-unwatched":
            accept, args = True, args[1:]
        elif args[0] == "--updating":
            updating, args = True, args[1:]
        else:
            end = args.index("--") if "--" in args else len(args)
            runner, args = args[1:end], args[end + 1:]
    todo = runs(args)
    if len(argv) < 2 or key is None or kernels is None or not todo:
        print("usage: " + USAGE, file=sys.stderr)
        return 2
    # The ISA, which the scan and the witness name, says how a listing's addresses read (ARM's Thumb bit).
    isa = next((tool_args[PROGRAM_AND_ISA[name][1]] for name, tool_args in todo if "check" not in name and
                name != "every_tuple"), "")
    statuses, found, why, listings, tools, ran = [], [], [], {}, {}, {}
    # each program's witness before its scan, which reads what the witness saw run; their rows, and the
    # tools that ran, in the order of the arguments
    done = {}  # by the tool's place among the arguments: (tool, program, rows)
    for n, (name, tool_args) in sorted(enumerate(todo), key=lambda t: ORDER.get(t[1][0], 0)):
        program = tool_args[PROGRAM_AND_ISA[name][0]]
        if program not in listings:
            listings[program], problem = bodies.run_listing([*runner, program], isa, timeout)
            if listings[program] is None:
                print(f"verdict: error: {problem}")
                statuses.append(TIMED_OUT if "did not end within" in problem else 1)
                why.append(problem)
        if listings[program] is None:
            continue
        if name in ("check", "every_tuple"):
            ended = check(program, runner, key, listings[program], name == "every_tuple", timeout)
        else:
            extra = []
            if name == "path_witness":
                ran[program] = Path(argv[1]).with_name(Path(program).name + ".ran")
                ran[program].unlink(missing_ok=True)
                extra = ["--ran", str(ran[program])]
            elif name in ("branch_scan", "flow_witness") and program in ran and ran[program].exists():
                extra = ["--ran", str(ran[program])]
            fixed = PROGRAM_AND_ISA[name][1] + 1  # the options come after the objdump, program and ISA
            ended = tool(name, [*tool_args[:fixed], *extra, *tool_args[fixed:]], key, listings[program], timeout)
            if name == "path_witness" and ended.status != 0:
                ran[program].unlink(missing_ok=True)
        done[n] = (name, Path(program).name, ended.rows)
        statuses.append(ended.status)
        why += ended.why
        for line in ended.why if name in ("check", "every_tuple") else ():
            print(f"verdict: error: {line}")
    for name, program, rows in (done[n] for n in sorted(done)):
        tools.setdefault(name, []).append(program)
        found += rows
    # A fixture is no kernel of the set: whatever a tool finds in one is no row (a division that calls the
    # runtime's routine runs several paths, say).
    found = list(dict.fromkeys(r for r in found if r.kernel not in FIXTURES))
    every = "every_tuple" in tools
    differences = (compare(found, tables.expected(key, kernels, updating), kernels.findings)
                   + chosen(kernels, key, every, updating))
    for line in differences:
        print(f"verdict: error: {line}")
    ran = rows_file.Ran(key, "passed", {t: tuple(p) for t, p in tools.items()})
    blind = unwatched(key, ran)
    if blind:
        line = f"{blind_why or 'no witness ran'}, so no witness watched {', '.join(blind)}"
        print(f"verdict: {'' if accept else 'error: '}not watched: {line}{' (accepted)' if accept else ''}")
        why.append(line)
    ending = ("timed-out" if TIMED_OUT in statuses else "broken" if any(statuses) else "unwatched" if blind
              else "differs" if differences else "passed")
    tries = [*kernels.tries, *natively(kernels.tries, key, every)]
    rows_file.write(argv[1], ran._replace(ending=ending), why, found, tries, kernels.passes, kernels.kernels)
    print(f"verdict: {ending}: {len(found)} row{'' if len(found) == 1 else 's'} found, in {argv[1]}")
    passes = ending == "passed" or (ending == "unwatched" and accept and not differences)
    return 0 if passes else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
