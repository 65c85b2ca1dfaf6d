#!/usr/bin/env python3
"""The two tables that the proof around the program reads, and what one build expects of them.

tests/targets.txt names every target, compiler and level; tests/findings.txt lists, one row per
finding, what the two witnesses of branch-freeness find in the neg and sar kernels of a build: the
branch scan an instruction, the path witness the paths that the kernel runs over its pass's sample
values. A build is known by its target, the machine flags it adds to its target's own, its compiler
and version, and its level.

    tables.py expect <triple> <compiler> <level> [<machine flag>...]

prints, for the build's configure step, its target and its ISA, then what it expects: "scan
<kernel>:<instruction>" for each finding of its scan, "paths <body>:<paths>" for each body that runs
more paths than one (a kernel's out-of-line body, or its loop, <kernel>_block); nothing when no row
names the build.
"""
import sys
from dataclasses import dataclass
from pathlib import Path

HERE = Path(__file__).resolve().parent


@dataclass(frozen=True)
class Target:
    name: str
    triple: str
    isa: str
    emulator: str  # "-": the build machine runs it
    excluded: tuple  # compilers that do not build it


@dataclass(frozen=True)
class Finding:
    target: str
    flags: str  # the machine flags beyond the target's own, joined by commas; "-" for none
    compiler: str
    level: str
    form: str  # "body": the kernel out of line; "inlined": in a loop over a block of samples
    kernel: str
    instruction: str  # what the scan finds in the body; "-" for the inlined form, which it does not read
    paths: str  # each path's sample values, as path_witness.py writes them

    def build(self):
        return (self.target, self.flags, self.compiler, self.level)

    def body(self):
        """The name under which the path witness knows the code."""
        return self.kernel if self.form == "body" else self.kernel + "_block"


def rows(path):
    """The rows of a table: whitespace-separated fields, without comments and blank lines."""
    for line in Path(path).read_text().splitlines():
        fields = line.split("#", 1)[0].split()
        if fields:
            yield fields


@dataclass
class Matrix:
    levels: list
    compilers: list
    full: list  # the compilers of the full configurations
    targets: list

    def builds(self, target, compiler):
        return compiler not in target.excluded


def matrix(path=HERE / "targets.txt"):
    """What tests/targets.txt names."""
    m = Matrix([], [], [], [])
    for fields in rows(path):
        if fields[0] in ("levels", "compilers", "full"):
            setattr(m, fields[0], fields[1:])
        else:
            name, triple, isa, emulator, *excluded = fields
            m.targets.append(Target(name, triple, isa, emulator, tuple(e for e in excluded if e != "-")))
    return m


def findings(path=HERE / "findings.txt"):
    """The rows of tests/findings.txt; a row that breaks its rules stops every reader of the table."""
    found = []
    for fields in rows(path):
        if len(fields) != 8:
            sys.exit(f"tables: a row of {path} has 8 fields: {' '.join(fields)}")
        f = Finding(*fields)
        # A body that runs several paths where its scan finds nothing is a hole in the scan's rules,
        # never a row; the scan does not read the inlined form, whose row is only its paths.
        if f.form not in ("body", "inlined") or (f.form == "body") == (f.instruction == "-"):
            sys.exit(f"tables: a body's row names its instruction, an inlined one's has -: {' '.join(fields)}")
        if f.form == "inlined" and "," not in f.paths:
            sys.exit(f"tables: an inlined form's row is for more paths than one: {' '.join(fields)}")
        same = [g for g in found if g.build() == f.build() and g.body() == f.body() and g.paths != f.paths]
        if same:
            sys.exit(f"tables: the rows of one body name the same paths: {' '.join(fields)}")
        found.append(f)
    return found


def machine_flags(flags):
    """Machine flags as a findings row writes them."""
    return ",".join(flags) or "-"


def expect(triple, compiler, level, flags):
    target = next((t for t in matrix().targets if t.triple == triple), None)
    if target is None:
        print(f"tables: no target in tests/targets.txt has the triple {triple}", file=sys.stderr)
        return 2
    build = (target.name, machine_flags(flags), compiler, level)
    print(target.name)
    print(target.isa)
    mine = [f for f in findings() if f.build() == build]
    for f in mine:
        if f.form == "body":
            print(f"scan {f.kernel}:{f.instruction}")
    for body in dict.fromkeys(f.body() for f in mine):
        paths = next(f.paths for f in mine if f.body() == body)
        if "," in paths:
            print(f"paths {body}:{paths}")
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 5 or sys.argv[1] != "expect":
        sys.exit(__doc__)
    sys.exit(expect(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]))
