#!/usr/bin/env python3
"""Watches, under qemu-user, the code that each body runs at each sample value, and counts its paths.

    path_witness.py <qemu> <objdump> <program> <isa>
                    [--build <target> <flags> <compiler> <level> <barrier>] [--branching <body>] [<body>...]

The program (kernel_code or kernel_loops, run with --paths) prints "<program>: <body> <first> <last>"
and then calls that body at every sample value from first to last, in order, from its function
call_every_value, and calls paths_done at the end. qemu logs every block of code as it starts
(-d nochain,exec), except those of call_every_value (-dfilter); so a call's path is every block from
the body's entry up to the next call, wherever those blocks lie, and the i-th call of a body is at its
i-th value. A body that runs straight through runs one path for every value.

A body's paths are written as each path's sample values, one path after another in the order of their
lowest value, a path of several runs of values joining them with "+": "-32768..0,1..255" is two paths.
Every body named (by default, every body the program lists) must run one path, unless the rows of
tests/findings.txt for the build's key (--build, read now) give its paths; they must then be exactly
those. A body named by --branching (a fixture with an if) must run more paths than one, whichever they
are. One line per body, "path_witness: <body>: <n> path(s): <paths>", beginning "path_witness: error:"
where that fails; with --build, each body's paths also as a row of that table, with "?" for the
instruction.
"""
import os
import re
import subprocess
import sys
import tempfile

import tables
from branch_scan import functions

USAGE = ("path_witness.py <qemu> <objdump> <program> <isa> [--build <target> <flags> <compiler> <level> <barrier>]"
         " [--branching <body>] [<body>...]")
LISTED = re.compile(r"^\w+: (\w+) (-?\d+) (-?\d+)$")
# Each line of qemu's log: Trace <cpu>: <host address> [<cs base>/<pc>/<flags>/<cflags>] <symbol>
LOGGED_PC = re.compile(rb"\[[0-9a-f]+/([0-9a-f]+)/")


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


def run_logged(qemu, program, watched_out):
    """Runs `program --paths` under qemu, logging every block outside the address range watched_out:
    the bodies it listed, as (body, first, last), its exit status, and the pcs of the blocks it ran."""
    start, size = watched_out
    everything_else = f"0..{start - 1:#x},{start + size:#x}..0xffffffffffffffff"
    with tempfile.NamedTemporaryFile(prefix="path_witness.", suffix=".log", dir=".") as log:
        run = subprocess.run([qemu, "-d", "nochain,exec", "-dfilter", everything_else, "-D", log.name,
                              program, "--paths"], stdout=subprocess.PIPE, text=True)
        with open(log.name, "rb") as f:
            pcs = LOGGED_PC.findall(f.read())
    listed = [m.groups() for m in map(LISTED.match, run.stdout.splitlines()) if m]
    return listed, run.returncode, pcs


def calls_of(pcs, entries, marker):
    """Each body's calls, in order, as the pcs that each ran: a call begins at its body's entry and ends
    at the next entry, or at the marker, where the log ends. entries: {entry address: body}."""
    width = len(pcs[0]) if pcs else 0
    entry = {b"%0*x" % (width, address): body for address, body in entries.items()}
    marker = b"%0*x" % (width, marker)
    calls = {body: [] for body in entries.values()}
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
    return calls


def watch(qemu, objdump, program, isa):
    """The paths of each body that the program lists, as {body: paths}, and the problems that stop the
    watch or make its count wrong."""
    table = functions(objdump, program, isa)
    caller, done = table.get("call_every_value", []), table.get("paths_done", [])
    if len(caller) != 1 or len(done) != 1:
        return {}, [f"path_witness: error: {program} has no call_every_value and paths_done to watch"]
    listed, status, pcs = run_logged(qemu, program, caller[0])
    if status != 0 or not listed:
        return {}, [f"path_witness: error: {program} --paths under {qemu} stopped with status {status}"]
    entries = {address: body for body, _, _ in listed for address, _ in table.get(body, [])}
    calls = calls_of(pcs, entries, done[0][0])
    found, problems = {}, []
    for body, first, last in listed:
        first, last = int(first), int(last)
        seen = [tuple(c) for c in calls.get(body, [])]
        if len(seen) != last - first + 1:
            problems.append(f"path_witness: error: {body}: {len(seen)} calls seen, for {last - first + 1} "
                            "sample values")
        found[body] = paths(seen, first) if seen else ""
    return found, problems


def verdict(found, listed, branching):
    """What a body's paths say, against what tests/findings.txt lists for it: (failed, what to add)."""
    if branching:
        return found.count(",") == 0, "" if "," in found else ", where an if must make more paths than one"
    if listed == found:
        return False, " (listed in tests/findings.txt)" if listed else ""
    if listed:
        return True, f", where tests/findings.txt lists {listed}"
    if "," in found:
        return True, (", where tests/findings.txt lists one: if the scan finds no branch here either, its rules"
                      " miss a form")
    return False, ""


def main(argv):
    if len(argv) < 5:
        print("usage: " + USAGE, file=sys.stderr)
        return 2
    qemu, objdump, program, isa = argv[1:5]
    args = argv[5:]
    key, expect, branching = None, {}, set()
    while args[:1] in (["--build"], ["--branching"]):
        if args[0] == "--build":
            key = tables.Key(*args[1:1 + len(tables.Key._fields)])
            _, expect = tables.expected(key)
            args = args[1 + len(key):]
        else:
            branching.add(args[1])
            args = args[2:]
    found, problems = watch(qemu, objdump, program, isa)
    for line in problems:
        print(line)
    if not found:
        return 1
    failures = len(problems)
    for body in args or found:
        if body not in found:
            print(f"path_witness: error: {body}: not called by {os.path.basename(program)} --paths")
            failures += 1
            continue
        count = found[body].count(",") + 1
        failed, said = verdict(found[body], expect.get(body), body in branching)
        error = "error: " if failed else ""
        print(f"path_witness: {error}{body}: {count} path{'' if count == 1 else 's'}: "
              f"{found[body].replace(',', ', ')}{said}")
        failures += failed
        if key and body not in branching:
            code = "inlined" if body.endswith("_block") else "body"
            tables.print_row("path_witness", key, code, body.removesuffix("_block"), tables.UNKNOWN, found[body])
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
