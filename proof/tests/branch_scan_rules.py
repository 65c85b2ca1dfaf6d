#!/usr/bin/env python3
"""The scan's rules for one ISA on canned disassembly (disassembly/<isa>-*.txt): every function of each
file gives exactly the findings its "# expect:" lines list, one kernel:instruction per finding (so its
selects give none), and every form of the ISA's table shows in some file. A piece of code moved out of
the kernels (OUTLINED_FUNCTION_<n>) is no kernel of its own: it is read where a kernel goes to it.

    branch_scan_rules.py <isa> <canned>...
"""
import sys
from collections import Counter
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "host"))
import branch_scan  # noqa: E402


def check(isa, path, seen):
    """Scans every function of a canned file; the number of findings other than those it expects."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    expect = [w for line in lines if line.startswith("# expect:") for w in line[len("# expect:"):].split()]
    functions = branch_scan.parse(isa, lines)
    kernels = {branch_scan.plain_name(f.name): f for f in functions
               if not branch_scan.OUTLINED.fullmatch(branch_scan.plain_name(f.name))}
    scan = branch_scan.Scan(isa, False)
    found = Counter(f"{kernel}:{m}" for kernel, mnemonics in scan.program(functions, kernels).items() for m in mnemonics)
    seen |= scan.forms_seen
    wrong = (found - Counter(expect)) + (Counter(expect) - found)
    for finding in sorted(wrong):
        print(f"branch_scan_rules: {path}: {finding}: found {found[finding]} times, expected {Counter(expect)[finding]}")
    return sum(wrong.values())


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
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
