#!/usr/bin/env python3
"""The scan's rules and its table of variable time for one ISA on canned disassembly
(disassembly/<isa>-*.txt): every function of each file gives exactly the findings its "# expect:" lines
list, one a word, so its selects give none:

    <kernel>:<mnemonic>           a branch finding
    <kernel>:vartime:<name>        one of variable time, named as its row names it: divl, __divdi3, or
                                   divl@helper where it lies in a function that the kernel calls
    <kernel>:<kind>:<name>         one of another kind, by its row's kind: access (an access that no
                                   witness sees), predicated (ARM's ldrne), unread (a call through a
                                   register, a system call, a function outside the program), cores
                                   (variable time on the cores that its line names)

A file's "# ran:" lines, where it has them, are the lines of a file of what the witness saw the calls run
and where they went (branch_scan.py's --ran). Each file is scanned twice: as bodies, and as loops (code inlined), where it must give all but its branch
findings. Every form of the ISA's rules and of its predicated instructions, and every line of
variable_time.txt for it (each routine's on every ISA) shows in some file. A piece of code moved out of the kernels
(OUTLINED_FUNCTION_<n>) is no kernel of its own: it is read where a kernel goes to it.

    branch_scan_rules.py <isa> <canned>...
"""
import sys
from collections import Counter
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "host"))
import branch_scan  # noqa: E402
import disassembly  # noqa: E402

KINDS = {kind: f":{row}:" for kind, row in branch_scan.ROW_KINDS.items()}


def findings(isa, functions, kernels, code, seen, ran=None):
    """The findings of a scan of the kernels as code (body or inlined), as the expect lines spell them."""
    scan = branch_scan.Scan(isa, False, ran)
    found = Counter()
    for kernel, what in scan.program(functions, kernels, {k: code for k in kernels}).items():
        found.update(f"{kernel}:{m}" for m in what.branches)
        found.update(f"{kernel}{KINDS[kind]}{name}" for kind, names in what.marks.items() for name in names)
    seen |= scan.forms_seen
    return found


def check(isa, path, seen):
    """Scans every function of a canned file, as bodies and as loops; the number of findings other than
    those it expects."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    expect = Counter(w for line in lines if line.startswith("# expect:") for w in line[len("# expect:"):].split())
    ran = [line[len("# ran:"):] for line in lines if line.startswith("# ran:")]
    ran = branch_scan.Ran(path, ran) if ran else None
    functions = disassembly.parse(isa, lines)
    kernels = {disassembly.plain_name(f.name): f for f in functions
               if not disassembly.OUTLINED.fullmatch(disassembly.plain_name(f.name))}
    wrong = 0
    marked = Counter({w: n for w, n in expect.items() if any(row in w for row in KINDS.values())})
    for code, expected in (("body", expect), ("inlined", marked)):
        found = findings(isa, functions, kernels, code, seen, ran)
        differ = (found - expected) + (expected - found)
        for finding in sorted(differ):
            print(f"branch_scan_rules: {path}: {code}: {finding}: found {found[finding]} times, "
                  f"expected {expected[finding]}")
        wrong += sum(differ.values())
    return wrong


def main(argv):
    isa, files = argv[1], argv[2:]
    failures = 0
    seen = set()
    for path in files:
        if check(isa, path, seen):
            print(f"branch_scan_rules: {path}: other findings than its expect lines list")
            failures += 1
    for kind in branch_scan.RULE_KINDS:
        for form in branch_scan.RULES[isa].get(kind, []):
            if (kind, form) not in seen:
                print(f"branch_scan_rules: {isa}: no canned instruction shows the form '{form}' ({kind})")
                failures += 1
    for form in branch_scan.RULES[isa].get(branch_scan.PREDICATED, []):
        if (branch_scan.PREDICATED, form) not in seen:
            print(f"branch_scan_rules: {isa}: no canned instruction shows the predicated form '{form}'")
            failures += 1
    table = branch_scan.variable_time()
    for kind, forms in ((branch_scan.VARIABLE_TIME, table.forms[isa]), (branch_scan.ON_CORES, table.on_cores[isa]),
                        (branch_scan.ROUTINE, [name for name, _ in table.routines.values()])):
        for form in forms:
            if (kind, form) not in seen:
                print(f"branch_scan_rules: {isa}: no canned instruction shows '{form}' of "
                      f"{branch_scan.TABLE.name} ({kind})")
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
