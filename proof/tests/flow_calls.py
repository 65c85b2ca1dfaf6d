#!/usr/bin/env python3
"""Which calls of a body the path witness hands the data-flow witness (path_witness.first_calls): a table
of bodies' records, each call's path, sequence of addresses and class of public values, with the calls
that must be chosen: the first of each path and sequence, of each class; at most 256, spread over them.
Prints one line for each case that differs; its status is 1 where any does.

    flow_calls.py
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "host"))
import path_witness  # noqa: E402


def records(paths, accesses=None):
    return path_witness.Records([0] * len(paths), [0] * len(paths), list(paths), list(accesses or [7] * len(paths)))


# (what the case is, the calls' records, their classes of public values or None, the calls chosen)
CASES = [
    ("one path at every value: its first call", records([5] * 1000), None, [0]),
    ("a clamp's three paths, each the first of its own", records([1] * 10 + [2] * 256 + [3] * 10 + [1] * 5), None,
     [0, 10, 266]),
    ("one path, two sequences of addresses", records([4] * 6, [8, 8, 9, 8, 9, 9]), None, [0, 2]),
    ("a loop of a public count: one path for each count, each counted", records([1, 1, 2, 2, 3, 3]),
     ["0", "0", "1", "1", "2", "2"], [0, 2, 4]),
    ("one path for two counts: each count's first", records([6] * 4), ["0", "1", "0", "1"], [0, 1]),
    ("a table read at every value: 256 of its 1024 sequences, spread", records([1] * 1024, range(1024)), None,
     list(range(0, 1024, 4))),
]


def main():
    failures = 0
    for what, calls, classes, expected in CASES:
        chosen = path_witness.first_calls(calls, classes)
        if chosen != expected:
            print(f"flow_calls: error: {what}: chose {chosen[:8]}{'...' if len(chosen) > 8 else ''} "
                  f"({len(chosen)}), where it must choose {expected[:8]}{'...' if len(expected) > 8 else ''} "
                  f"({len(expected)})")
            failures += 1
    if not failures:
        print(f"flow_calls: {len(CASES)} cases, each body's calls the first of each path and sequence of addresses")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
