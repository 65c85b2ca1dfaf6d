#!/usr/bin/env python3
"""Runs both witnesses of branch-freeness on one build, in one step, and writes the whole rows of what
they find: each finding of the branch scan with the paths that its body runs, and each body or loop
that runs more paths than one, as rows of the kernel set's findings.txt.

    witnesses.py <rows file> branch_scan <its arguments> [path_witness <its arguments>]...

Each tool runs as it does by hand (branch_scan.py, path_witness.py, each given --kernels and --build)
and prints its own lines; the step fails where any of them does. The rows file holds every row found,
whether the table lists it or not, one a line, for the matrix to gather (matrix.py).
"""
import sys
from pathlib import Path

import branch_scan
import path_witness
import tables

TOOLS = {"branch_scan": branch_scan.run, "path_witness": path_witness.run}
USAGE = "witnesses.py <rows file> branch_scan <its arguments> [path_witness <its arguments>]..."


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
    return found or None


def main(argv):
    todo = runs(argv[2:])
    if len(argv) < 3 or todo is None:
        print("usage: " + USAGE, file=sys.stderr)
        return 2
    failed, halves = False, []
    for tool, args in todo:
        status, rows = TOOLS[tool]([tool, *args])
        failed |= status != 0
        halves += rows
    rows = tables.merge(halves)
    Path(argv[1]).write_text("".join(" ".join(row) + "\n" for row in rows))
    print(f"witnesses: {len(rows)} row{'' if len(rows) == 1 else 's'} of findings in {argv[1]}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
