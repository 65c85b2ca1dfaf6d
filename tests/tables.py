#!/usr/bin/env python3
"""The two tables that the proof around the program reads, and what one build expects of them.

tests/targets.txt names every target, compiler and level; tests/findings.txt lists, one row per
finding, what the branch scan finds in the neg and sar kernels of a build. A build is known by its
target, the machine flags it adds to its target's own, its compiler and version, and its level.

    tables.py expect <triple> <compiler> <level> [<machine flag>...]

prints, for the build's configure step, its target, its ISA and the findings its scan expects
("<kernel>:<instruction>", none when no row names the build), one per line.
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
    kernel: str
    instruction: str

    def build(self):
        return (self.target, self.flags, self.compiler, self.level)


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
    return [Finding(*fields) for fields in rows(path)]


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
    for f in findings():
        if f.build() == build:
            print(f"{f.kernel}:{f.instruction}")
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 5 or sys.argv[1] != "expect":
        sys.exit(__doc__)
    sys.exit(expect(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]))
