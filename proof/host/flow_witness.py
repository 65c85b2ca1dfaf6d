#!/usr/bin/env python3
"""Watches where each body's arguments flow, whatever their values: under valgrind's memcheck, the
program's --flow calls mark each tuple of argument values undefined before its call and the results
defined after it (program.hpp, through memcheck's client requests), so that memcheck reports each
conditional branch and each address that an argument decides, at any value, not only at those tried.

    flow_witness.py <valgrind> <objdump> <program> <isa> [--build <target> <flags> <compiler> <level> <mends>]
                    [--tainting <kernel>] [--fixture <kernel>]... [--timeout <seconds>] [--objcopy <objcopy>]
                    [--qemu <qemu>] [--ran <file> --carry <directory>]

The program runs under memcheck with --flow: it calls each body once (its first call's set-up, not
marked), then each body at 256 tuples spread over those its pass tries (program.hpp's flow_calls), in
the order of its listing, each body's calls after a client message "satwarden flow <n>", n its place in
the listing, and after the last body's "satwarden flow <number of bodies>". A report belongs to the body
whose calls it came in, between its message and the next (the harness between the calls decides nothing
by a marked word: it calls with a copy of the tuple, and marks what a call reads from memory, its arrays
and kernel_loops' rows, after it fills them): one from start-up, before the first message, or
from the C library's exit, after the last, is left out by where it comes, never by a suppression, and
whatever memcheck's unwinder makes of its stack (on i686 it often stops at the innermost frame). Each
report of a body's calls whose undefined value memcheck traces to a client request of the caller (its
--track-origins), the marking, is a finding of its own kind; the others are values that memcheck took
as undefined for its own reasons, which the witness counts and leaves out (PowerPC's code at -Os saves
registers below the stack pointer, in a zone that the ABI keeps, which memcheck takes as new stack when
the function then makes its frame there). Tracing origins costs memcheck 60 to 90 per cent more time,
so it runs without first, and again with it only where some report came in the calls of a body that is
no fixture's (--fixture, --tainting): where none did, no report of theirs is to be traced.
  secretbranch   a conditional branch that an argument decides (memcheck's "Conditional jump or move
                 depends on uninitialised value(s)"; a conditional move is no branch, and memcheck does
                 not report one, but for s390x's load on condition between registers, which valgrind
                 runs as a jump past a move, and the witness leaves out: SELECTS), by the branch's
                 mnemonic
  secretaddress  an address that an argument decides (a load or store at it: "Use of uninitialised value
                 of size 8"), or a system call's parameter, by the instruction's mnemonic
each name followed by "@<function>" where it lies in a function that the body calls, as the scan names
what it finds ("jne@helper"). A body that shares its code with another (the same address) shares its
findings where each argument that the other's pass keeps secret is secret in its own (memcheck reports
each place once for the same stack, which its unwinder may make alike). Each body's findings are one
line; each row (--build gives its key) one line "flow_witness: row: ..."; each failure of the witness
itself one line "flow_witness: error: ...".

memcheck runs a copy of the program without its debugging information (objcopy --strip-debug: GNU
objcopy, --objcopy, else the objcopy beside the objdump), whose DWARF 5, as clang++ writes it, valgrind
3.19 cannot always read; the copy's code and symbols lie where the program's do.

--ran, --carry: what the path witness saw the calls run (its --ran file), and a directory where each
program that memcheck ran leaves what it found in its bodies but the fixtures (--fixture, --tainting),
under a fingerprint of all that decides it: this witness, the programs' calls (program.hpp, tuples.hpp),
the ISA, each such body's sample values or tuples, kernel and code, and the bytes of every function in
which the calls ran code (the bodies' and what they call, by the ran file), but the fixtures' and their
helpers' (the listing names them), which the harness compiles anew at each level and which decide
nothing of the set's. memcheck sees only the code that runs, so a program of the same fingerprint finds
the same in those bodies, and is not run again: their findings are carried from there, and the fixtures
are not run (what they check, that memcheck is not blind, held where the findings were made). Without a
ran file nothing is carried.

--qemu: the target's qemu-user, which runs memcheck's own tool of the target's architecture (valgrind,
here, is its launcher in a tree unpacked from that architecture's Debian package, whose libexec/valgrind
holds the tool): valgrind started under qemu cannot start its tool, so the witness starts the tool
itself, with VALGRIND_LAUNCHER and VALGRIND_LIB set as the launcher sets them. qemu-user passes the
host's /proc/cpuinfo through, where valgrind's MIPS tools look for a MIPS CPU: they are shown one of
their own (CPUINFO) by a bind mount, in a mount namespace of their own (unshare).

--fixture: the kernel of a fixture of the programs', which makes no row. --tainting: the kernel of a
fixture whose branch depends on its argument at a value that no tuple of its pass reaches, which the
witness must report, else it is blind and fails. --timeout: how long memcheck
may run the program (600 s).
"""
import hashlib
import json
import os
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

import bodies
import branch_scan
import disassembly
import isa_rules
import tables
from bodies import Failed, TimedOut

USAGE = ("flow_witness.py <valgrind> <objdump> <program> <isa> [--build <target> <flags> <compiler> <level> <mends>]"
         " [--tainting <kernel>] [--fixture <kernel>]... [--timeout <seconds>] [--objcopy <objcopy>] [--qemu <qemu>]"
         " [--ran <file> --carry <directory>]")
HERE = Path(__file__).resolve().parent
CALLS = [HERE.parent / "target" / "program.hpp", HERE.parent / "target" / "tuples.hpp"]  # how --flow calls
BRANCH = "UninitCondition"  # memcheck's kind of report of a conditional branch on an undefined value
KINDS = {BRANCH: "secretbranch"}  # every other kind that reaches a body is an address's, or a system call's
MARK = "satwarden flow "
REQUESTED = "created by a client request"  # memcheck's origin of a value that the calls' marking made undefined
# The selects that valgrind's translation makes a branch, by ISA: it runs s390x's load on condition
# between registers as a conditional exit past a move, where the CPU selects without a branch (and
# memcheck reports no select elsewhere); each a mnemonic with a condition suffix of the scan's rules
SELECTS = {"s390x": {m + cc for m in ("locr", "locgr", "locfhr", "lochi", "locghi", "lochhi", "selr", "selgr", "selfhr")
                     for cc in ["", *isa_rules.S390_CC.split()]}}
# The /proc/cpuinfo that a tool of valgrind's, by its platform, must see to start under qemu-user: its
# "cpu model" names a MIPS core of the tool's ISA
CPUINFO = {"mips32": "system type\t\t: qemu\nprocessor\t\t: 0\ncpu model\t\t: MIPS 24Kc V0.0  FPU V0.0\n\n",
           "mips64": "system type\t\t: qemu\nprocessor\t\t: 0\ncpu model\t\t: MIPS 5KEf V0.0  FPU V0.0\n\n"}


def reports(xml_text):
    """memcheck's XML, read in order: ("body", n) for each client message "satwarden flow <n>", and
    ("report", kind, [ip, ...], origin) for each report, its innermost frame first, origin the frames'
    ips, innermost first, where memcheck traced the undefined value to a client request (--track-origins),
    else None."""
    try:
        root = ElementTree.fromstring(xml_text)
    except ElementTree.ParseError as e:
        raise Failed(f"memcheck wrote no XML that this witness can read: {e}")
    for item in root:
        if item.tag == "clientmsg" and (item.findtext("text") or "").startswith(MARK):
            yield "body", int(item.findtext("text")[len(MARK):].strip())
        elif item.tag == "error":
            stacks = item.findall("stack")
            ips = [[int(frame.findtext("ip"), 16) for frame in stack] for stack in stacks]
            requested = any((aux.text or "").endswith(REQUESTED) for aux in item.findall("auxwhat"))
            origin = ips[1] if requested and len(ips) > 1 and ips[1] else None
            yield "report", item.findtext("kind"), ips[0] if ips else [], origin


def findings(events, listed, holding, traced=True):
    """{(kernel, code): {row kind: [(ip, function start)]}} of the reports in the bodies' calls: those
    after a body's client message and before the next, where traced of a value that the calls' marking
    made undefined (a client request in the caller, listed.caller, or in code it calls: clang's -Oz on
    AArch64 outlines the requests' sequences into functions of their own); and how many others came in
    the calls."""
    found, body, others = {}, None, 0
    for event in events:
        if event[0] == "body":
            body = listed.bodies[event[1]] if 0 <= event[1] < len(listed.bodies) else None
            continue
        _, kind, ips, origin = event
        if body is None or not ips:
            continue  # start-up's, before the first body's message; the C library's exit's, after the last
        markers = [holding(ip) for ip in origin or []]
        if traced and not any(marker is not None and marker.start == listed.caller for marker in markers):
            others += 1  # undefined from elsewhere: a stack slot that memcheck takes as new, where the ABI keeps it
            continue
        for each in listed.bodies:  # every body of the same code whose secrets hold this one's
            if each.address == body.address and each.secrets >= body.secrets:
                function = holding(ips[0])
                found.setdefault((each.kernel, each.code), {}).setdefault(KINDS.get(kind, "secretaddress"), []).append(
                    (ips[0], function.start if function else None))
    return found, others


def fingerprint(program, isa, listed, table, ran, fixtures=frozenset()):
    """What decides what memcheck finds in the calls of a program's bodies but the fixtures' (--carry):
    None without a ran file, where some code that ran lies in no function of the symbol table, or where
    a body shares its code with a fixture. The fixtures' code and their helpers' (the listing's) are
    left out: they are the harness's, compiled anew at each level, and decide nothing of the set's."""
    if not ran or not Path(ran).exists():
        return None
    holding, ran_in = disassembly.containing(table), set()
    harness = {body.address for body in listed.bodies if body.kernel in fixtures} | set(listed.helpers)
    for line in Path(ran).read_text().splitlines():
        kind, *words = line.split()
        if kind == "code":
            symbol = holding(int(words[0], 16))
            if symbol is None:
                return None
            if symbol.start not in harness:
                ran_in.add(symbol)
    h = hashlib.sha256(Path(__file__).read_bytes())
    for part in CALLS:
        h.update(part.read_bytes())
    h.update(isa.encode())
    for body in listed.bodies:
        own = disassembly.at(table, body.address)
        if own is None:
            return None
        if body.kernel in fixtures:
            continue
        if own.start in harness:
            return None
        ran_in.add(own)
        h.update(f"\n{body.first} {body.last} {body.tuples} {body.kernel} {body.code} {own.name}".encode())
    for symbol in sorted(ran_in, key=lambda s: s.start):
        h.update(f"\n{symbol.name} {disassembly.code_bytes(program, symbol.start, symbol.size).hex()}".encode())
    return h.hexdigest()


def named(places, own, code):
    """A row's names of the instructions at places: "<mnemonic>", and "@<function>" past the body's own
    function (own: its start)."""
    names = []
    for ip, start in places:
        instruction = code.get(ip)
        mnemonic = instruction.mnemonic if instruction else f"{ip:#x}"
        names.append(mnemonic if start == own else f"{mnemonic}@{code.function_name(start, ip)}")
    return names


class Code:
    """The instructions at the reports' places, read once, by the function that holds each."""

    def __init__(self, objdump, program, isa, table):
        self.objdump, self.program, self.isa, self.table = objdump, program, isa, table
        self.holding, self.read = disassembly.containing(table), {}

    def function_name(self, start, ip):
        """A called function's name as the scan's rows give it (branch_scan.piece_name)."""
        symbol = disassembly.at(self.table, start) if start is not None else None
        return branch_scan.piece_name(symbol.name) if symbol else f"{ip:#x}"

    def get(self, ip):
        symbol = self.holding(ip)
        if symbol is None:
            return None
        if symbol.start not in self.read:
            listed = disassembly.Disassembly(self.objdump, self.program, self.isa, {symbol.start})
            self.read[symbol.start] = {i.address: i for f in listed.functions for i in f.instructions}
        return self.read[symbol.start].get(ip)


def run(argv, listed=None):
    """The witness, as main runs it: its status (0 where memcheck ran the calls and saw the fixture for
    what it is, bodies.TIMED_OUT where it did not end in time), and with --build its rows."""
    if len(argv) < 5:
        print("usage: " + USAGE, file=sys.stderr)
        return 2, []
    valgrind, objdump, program, isa = argv[1:5]
    args, key, tainting, fixtures, timeout = argv[5:], None, set(), set(), 600.0
    objcopy = str(Path(objdump).with_name(Path(objdump).name.replace("objdump", "objcopy")))
    ran = carry = qemu = None
    while len(args) > 1 and args[0] in ("--build", "--tainting", "--fixture", "--timeout", "--objcopy", "--qemu", "--ran",
                                        "--carry"):
        if args[0] == "--build":
            key = tables.Key(*args[1:1 + len(tables.Key._fields)])
            args = args[1 + len(key):]
        elif args[0] in ("--tainting", "--fixture"):
            (tainting if args[0] == "--tainting" else fixtures).add(args[1])
            args = args[2:]
        elif args[0] == "--objcopy":
            objcopy, args = args[1], args[2:]
        elif args[0] == "--qemu":
            qemu, args = args[1], args[2:]
        elif args[0] == "--ran":
            ran, args = args[1], args[2:]
        elif args[0] == "--carry":
            carry, args = args[1], args[2:]
        else:
            timeout, args = float(args[1]), args[2:]
    if args:
        print("usage: " + USAGE, file=sys.stderr)
        return 2, []
    fixtures |= tainting
    try:
        listed = listed or bodies.listing(bodies.run_within([*([qemu] if qemu else []), program, "--list"], timeout), isa)
        if not listed:
            raise Failed(f"{program} --list listed no body")
        table = disassembly.functions(objdump, program, isa)
        print_ = fingerprint(program, isa, listed, table, ran, fixtures) if carry else None
        stored = Path(carry) / f"flow-{print_}.json" if print_ else None
        carried = bool(stored and stored.exists())
        if carried:
            named_kinds = json.loads(stored.read_text())
            print(f"flow_witness: every body but the fixtures, and every function that their calls ran, is byte for "
                  f"byte one that memcheck ran in {named_kinds.pop('from')}: their findings are carried from there, "
                  "and memcheck does not run the fixtures here")
        else:
            named_kinds = watched(memcheck(valgrind, qemu), objdump, objcopy, program, isa, listed, table, timeout,
                                  fixtures)
            if stored:
                stored.parent.mkdir(parents=True, exist_ok=True)
                partial = stored.with_suffix(f".{os.getpid()}")
                kept = {name: kinds for name, kinds in named_kinds.items() if name.split()[0] not in fixtures}
                partial.write_text(json.dumps({"from": program, **kept}))
                partial.replace(stored)
    except Failed as e:
        print(f"flow_witness: error: {e}")
        return bodies.TIMED_OUT if isinstance(e, TimedOut) else 1, []
    failures, rows = 0, []
    for body in listed.bodies:
        if carried and body.kernel in fixtures:
            continue
        kinds = named_kinds.get(f"{body.kernel} {body.code}", {})
        blind = body.kernel in tainting and "secretbranch" not in kinds
        said = "; ".join(f"{kind} {tables.branches(names)}" for kind, names in sorted(kinds.items()))
        print(f"flow_witness: {'error: ' if blind else ''}{body.kernel} ({body.code}): "
              + (said or "no branch and no address that its arguments decide")
              + (", where a branch at a value that no tuple reaches must depend on its argument: the witness is "
                 "blind" if blind else ""))
        failures += blind
        if key and body.kernel not in fixtures:
            rows += [tables.Row(*key, body.code, body.kernel, kind, tables.branches(names))
                     for kind, names in sorted(kinds.items())]
    for row in rows:
        print(f"flow_witness: row: {row}")
    return 1 if failures else 0, rows


def calls_watched(started, work, copy, program, listed, table, timeout, traced):
    """memcheck's findings of a run of the program's --flow calls (copy: the program without its debugging
    information, in the folder work), as findings() gives them: with its origins traced, or without,
    where every report in the calls counts."""
    start, env, platform = started
    xml = Path(work) / "memcheck.xml"
    # (without chasing branches into one superblock, valgrind translates less at start, and checks the same)
    command = [*start, "--xml=yes", f"--xml-file={xml}", "--num-callers=64", "--error-limit=no",
               "--vex-guest-chase=no", f"--track-origins={'yes' if traced else 'no'}", str(copy), "--flow"]
    if platform in CPUINFO:
        cpuinfo = Path(work) / "cpuinfo"
        cpuinfo.write_text(CPUINFO[platform])
        command = ["unshare", "--map-root-user", "--mount", "--", "sh", "-c",
                   'mount --bind "$0" /proc/cpuinfo && exec "$@"', str(cpuinfo), *command]
    printed, status, said = bodies.run_for(command, timeout, env)
    if status != 0:
        raise Failed(f"{' '.join(command)} stopped with status {status} {said}".rstrip())
    if not printed.strip().endswith("every body called with its arguments marked"):
        raise Failed(f"{program} --flow did not mark its arguments: it was built without memcheck's requests")
    return findings(reports(xml.read_text(errors="replace")), listed, disassembly.containing(table), traced)


def memcheck(valgrind, qemu):
    """How memcheck starts: (the command before its options, its environment, the platform of a tool
    that qemu runs or None)."""
    if not qemu:
        return [valgrind, "--tool=memcheck"], None, None
    tools = Path(valgrind).resolve().parent.parent / "libexec" / "valgrind"
    tool = next(iter(sorted(tools.glob("memcheck-*-linux"))), None)
    if tool is None:
        raise Failed(f"{tools} holds no memcheck tool for qemu to run")
    env = dict(os.environ, VALGRIND_LAUNCHER=str(valgrind), VALGRIND_LIB=str(tools))
    return [qemu, str(tool)], env, tool.name.split("-")[1]


def watched(started, objdump, objcopy, program, isa, listed, table, timeout, fixtures=frozenset()):
    """What memcheck finds in the program's --flow calls: {"<kernel> <code>": {row kind: [names]}}; its
    reports traced to their origins where some came in the calls of a body that is not a fixture's."""
    code = Code(objdump, program, isa, table)
    with tempfile.TemporaryDirectory(prefix="flow_witness.") as work:
        copy = Path(work) / Path(program).name
        disassembly.read_out([objcopy, "--strip-debug", program, str(copy)])
        found, _ = calls_watched(started, work, copy, program, listed, table, timeout, False)
        named_kinds = named_findings(found, listed, table, isa, code)
        reported = sorted(f"{body.kernel} ({body.code})" for body in listed.bodies
                          if body.kernel not in fixtures and named_kinds[f"{body.kernel} {body.code}"])
        if not reported:
            return named_kinds
        print(f"flow_witness: memcheck reported in the calls of {', '.join(reported)}: run again, tracing origins")
        found, others = calls_watched(started, work, copy, program, listed, table, timeout, True)
    if others:
        print(f"flow_witness: {others} reports in the calls of values that the marking did not make undefined "
              f"(memcheck traced them to no request of the caller's), left out")
    return named_findings(found, listed, table, isa, code)


def named_findings(found, listed, table, isa, code):
    """findings() of each listed body, by the names of their instructions: {"<kernel> <code>": {row kind:
    [names]}}, without the selects that valgrind runs as branches (SELECTS)."""
    starts = {body.address: (disassembly.at(table, body.address) or disassembly.Symbol("", body.address, 0)).start
              for body in listed.bodies}
    selects = SELECTS.get(isa, set())
    named_kinds = {}
    for body in listed.bodies:
        kinds = {}
        for kind, places in found.get((body.kernel, body.code), {}).items():
            names = [n for n in named(places, starts[body.address], code)
                     if kind != "secretbranch" or n.split("@")[0] not in selects]
            if names:
                kinds[kind] = names
        named_kinds[f"{body.kernel} {body.code}"] = kinds
    return named_kinds


def main(argv):
    return run(argv)[0]


if __name__ == "__main__":
    sys.exit(main(sys.argv))
