#!/usr/bin/env python3
"""Which of memcheck's reports the data-flow witness counts, and for which body: a table of canned
reports, in the order memcheck writes them, between the client messages that name the bodies, each with
the rows it must make, how many of the calls' reports it must leave out, and whether memcheck traced
their origins. Prints one line for each case that differs; its status is 1 where any does.

    flow_reports.py
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "host"))
import bodies  # noqa: E402
import disassembly  # noqa: E402
import flow_witness  # noqa: E402

# A program of two bodies, one at an address that a second kernel's pointer shares (its code folded into
# the other's), a helper, the harness's caller, a piece of it that the compiler outlined, and the C
# library's malloc.
TABLE = [disassembly.Symbol("mask", 0x1000, 0x40), disassembly.Symbol("lookup", 0x1040, 0x40),
         disassembly.Symbol("helper", 0x1080, 0x40), disassembly.Symbol("call_every_value", 0x2000, 0x100),
         disassembly.Symbol("OUTLINED_FUNCTION_0", 0x2100, 0x20), disassembly.Symbol("malloc", 0x3000, 0x100)]
LISTED = bodies.Listing(0x2000, 0x2100, [bodies.Body(0x1000, 0, 255, "clamp_mask", "body"),
                                         bodies.Body(0x1040, 0, 255, "clamp_lookup", "body"),
                                         bodies.Body(0x1000, 0, 255, "clamp_folded", "body")])


def report(kind, *ips, origin=("client request", 0x2008)):
    """A report of memcheck's, of a value that memcheck traced to where origin says (the marking, in the
    caller: a client request at 0x2008), its frames innermost first."""
    frames = "".join(f"<frame><ip>{ip:#X}</ip></frame>" for ip in ips)
    created = f"<auxwhat>Uninitialised value was created by a {origin[0]}</auxwhat>" \
              f"<stack>{''.join(f'<frame><ip>{ip:#X}</ip></frame>' for ip in origin[1:])}</stack>"
    return f"<error><kind>{kind}</kind><stack>{frames}</stack>{created}</error>"


def mark(n):
    return f"<clientmsg><tid>1</tid><text>satwarden flow {n}\n</text></clientmsg>"


CASES = [
    ("start-up's report, before any body's message, and the exit's, after the last",
     [report("UninitCondition", 0x3010, 0x3050), mark(0), mark(3), report("UninitCondition", 0x3020, 0x3060)], {}),
    ("a branch in a body, and in the helper that it calls, one with the innermost frame alone",
     [mark(0), report("UninitCondition", 0x1010, 0x2010), report("UninitCondition", 0x1090)],
     {("clamp_mask", "body"): {"secretbranch": [(0x1010, 0x1000), (0x1090, 0x1080)]},
      ("clamp_folded", "body"): {"secretbranch": [(0x1010, 0x1000), (0x1090, 0x1080)]}}),
    ("an address in the second body, after its message; a system call's parameter, an address's kind",
     [mark(0), mark(1), report("UninitValue", 0x1050, 0x2020), report("SyscallParam", 0x1060, 0x2020)],
     {("clamp_lookup", "body"): {"secretaddress": [(0x1050, 0x1040), (0x1060, 0x1040)]}}),
    ("a report of the second body's calls, after the end's message, is the exit's",
     [mark(1), mark(3), report("UninitValue", 0x1050, 0x2020)], {}),
    ("reports in a body's calls of values that the marking did not make undefined: a stack allocation's, a"
     " client request's outside the caller",
     [mark(0), report("UninitCondition", 0x2010, origin=("stack allocation", 0x1004)),
      report("UninitCondition", 0x1010, 0x2010, origin=("client request", 0x1090)),
      report("UninitValue", 0x1050, 0x2020, origin=("heap allocation", 0x3010))], {}, 3),
    ("a report of a value that a client request made undefined in a piece of the caller that the compiler"
     " outlined, which the caller calls",
     [mark(0), report("UninitCondition", 0x1010, 0x2010, origin=("client request", 0x2108, 0x2010))],
     {("clamp_mask", "body"): {"secretbranch": [(0x1010, 0x1000)]},
      ("clamp_folded", "body"): {"secretbranch": [(0x1010, 0x1000)]}}),
    ("the same reports where memcheck did not trace their origins: each counts",
     [mark(0), report("UninitCondition", 0x1010, 0x2010, origin=("stack allocation", 0x1004))],
     {("clamp_mask", "body"): {"secretbranch": [(0x1010, 0x1000)]},
      ("clamp_folded", "body"): {"secretbranch": [(0x1010, 0x1000)]}}, 0, False),
]


def main():
    failures = 0
    holding = disassembly.containing(TABLE)
    for what, events, expected, *more in CASES:
        others, traced = (more + [0, True][len(more):])[:2]
        xml = f"<valgrindoutput>{''.join(events)}</valgrindoutput>"
        found, left_out = flow_witness.findings(flow_witness.reports(xml), LISTED, holding, traced)
        if (found, left_out) != (expected, others):
            failures += 1
            print(f"flow_reports: {what}: found {found}, {left_out} left out, where it must find {expected}, "
                  f"{others} left out")
    print(f"flow_reports: {len(CASES) - failures} of {len(CASES)} cases as they must be")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
