#!/usr/bin/env python3
"""Watches, under qemu-user, the code that each body runs at each sample value, and counts its paths.

    path_witness.py <qemu> <objdump> <program> <isa> [--expect "<body>:<paths> ..."] [--branching <body>]
                    [<body>...]

The program (kernel_code or kernel_loops, run with --paths) prints "<program>: <body> <first> <last>"
and then calls that body at every sample value from first to last, in order, from its function
call_every_value, and calls paths_done at the end. qemu logs every block of code as it starts
(-d nochain,exec), except those of call_every_value (-dfilter); so a call's path is every block from
the body's entry up to the next call, wherever those blocks lie, and the i-th call of a body is at its
i-th value. A body that runs straight through runs one path for every value.

A body's paths are written as each path's sample values, one path after another in the order of their
lowest value, a path of several runs of values joining them with "+": "-32768..0,1..255" is two paths.
Every body named must run one path, unless --expect gives its paths; they must then be exactly those.
A body named by --branching (a fixture with an if) must run more paths than one, whichever they are.
One line per body: "path_witness: <body>: <n> path(s): <paths>".
"""
import os
import re
import subprocess
import sys
import tempfile

from branch_scan import functions

USAGE = ('path_witness.py <qemu> <objdump> <program> <isa> [--expect "<body>:<paths> ..."] '
         '[--branching <body>] [<body>...]')
LISTED = re.compile(r"^\w+: (\w+) (-?\d+) (-?\d+)$")


def runs(values):
    """Ascending values as runs of consecutive ones: "0..255+300..310"."""
    out, start = [], values[0]
    for a, b in zip(values, values[1:] + [None]):
        if b != a + 1:
            out.append(f"{start}..{a}")
            start = b
    return "+".join(out)


def paths(calls, first):
    """The distinct paths of a body's calls (the i-th at value first + i), as the module doc writes them."""
    by_path = {}
    for i, path in enumerate(calls):
        by_path.setdefault(path, []).append(first + i)
    return ",".join(runs(v) for v in sorted(by_path.values()))


def watch(qemu, objdump, program, isa):
    """Runs the program under qemu; the bodies it listed, with their first and last values and the path
    of each call, and the problems that stop the watch."""
    table = functions(objdump, program, isa)
    caller = table.get("call_every_value", [])
    done = table.get("paths_done", [])
    if len(caller) != 1 or len(done) != 1:
        return None, [f"path_witness: {program} has no call_every_value and paths_done to watch"]
    start, size = caller[0]
    everything_else = f"0..{start - 1:#x},{start + size:#x}..0xffffffffffffffff"
    marker = done[0][0]
    with tempfile.NamedTemporaryFile(prefix="path_witness.", suffix=".log", dir=".") as log:
        run = subprocess.run([qemu, "-d", "nochain,exec", "-dfilter", everything_else, "-D", log.name,
                              program, "--paths"], stdout=subprocess.PIPE, text=True)
        listed = [m.groups() for m in map(LISTED.match, run.stdout.splitlines()) if m]
        if run.returncode != 0 or not listed:
            return None, [f"path_witness: {program} --paths under {qemu} stopped with status {run.returncode}"]
        entries = {address: body for body, _, _ in listed for address, _ in table.get(body, [])}
        with open(log.name, "rb") as f:
            data = f.read()
    # Each line: Trace <cpu>: <host address> [<cs base>/<pc>/<flags>/<cflags>] <symbol>
    pcs = re.findall(rb"\[[0-9a-f]+/([0-9a-f]+)/", data)
    width = len(pcs[0]) if pcs else 0
    entry = {b"%0*x" % (width, address): body for address, body in entries.items()}
    marker = b"%0*x" % (width, marker)
    calls = {body: [] for body, _, _ in listed}
    current = None
    for pc in pcs:
        if pc == marker:
            break
        body = entry.get(pc)
        if body is not None:
            current = [pc]
            calls[body].append(current)
        elif current is not None:
            current.append(pc)
    bodies = {}
    problems = []
    for body, first, last in listed:
        first, last = int(first), int(last)
        seen = [tuple(c) for c in calls[body]]
        if len(seen) != last - first + 1:
            problems.append(f"path_witness: {body}: {len(seen)} calls seen, for {last - first + 1} sample values")
        bodies[body] = paths(seen, first) if seen else ""
    return bodies, problems


def main(argv):
    if len(argv) < 5:
        print("usage: " + USAGE, file=sys.stderr)
        return 2
    qemu, objdump, program, isa = argv[1:5]
    args = argv[5:]
    expect, branching = {}, set()
    while args[:1] in (["--expect"], ["--branching"]):
        if args[0] == "--expect":
            expect = dict(e.split(":", 1) for e in args[1].split())
        else:
            branching.add(args[1])
        args = args[2:]
    bodies, problems = watch(qemu, objdump, program, isa)
    for line in problems:
        print(line)
    if bodies is None:
        return 1
    failures = len(problems)
    expect = {body: paths for body, paths in expect.items() if body in bodies}  # another program's
    for body in args or bodies:
        if body not in bodies:
            print(f"path_witness: {body}: not called by {os.path.basename(program)} --paths")
            failures += 1
            continue
        found = bodies[body]
        count = found.count(",") + 1
        line = f"path_witness: {body}: {count} path{'' if count == 1 else 's'}: {found.replace(',', ', ')}"
        listed = expect.get(body)
        if body in branching:
            print(line if count > 1 else line + ", where an if must make more paths than one")
            failures += count == 1
        elif listed == found:
            print(line + " (known in this build)")
        elif listed:
            print(line + f", where tests/findings.txt lists {listed}")
            failures += 1
        elif count > 1:
            print(line + ", where tests/findings.txt lists one: if the scan finds no branch here either, its"
                  " rules miss a form")
            failures += 1
        else:
            print(line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
