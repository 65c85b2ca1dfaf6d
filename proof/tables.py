#!/usr/bin/env python3
"""The tables that the proof around the program reads, checked, and what one build expects of them.

proof/targets.txt names every target, compiler and level. A kernel set is a folder (kernels/, the
checker's, by default) with kernel_set.hpp, which lists its passes and their kernels, and its own
tables, each optional: findings.txt lists, one row per finding, what the two witnesses of
branch-freeness find in its kernels in a build, the branch scan an instruction, the path witness the
paths that the kernel runs over its pass's argument values; failures.txt lists the builds whose
compiler itself fails, with what it says. A build writes what its set lists to kernel_set.txt
(kernel_set.cmake), which names the folder and each kernel. A build is known by its key: its target,
the machine flags it adds to its target's own, its compiler and version, its level, and whether its
kernels are built as shipped, with their mends ("on"), or are the bare formulas ("off").

    tables.py target <triple>        the target of that triple, the ISA its scan reads and what runs its
                                     programs, for their tests and for the path witness:
                                     "<name> <isa> <runs> <watched by>"
    tables.py targets                every target: "<name> <triple> <isa> <runs> <watched by>", one a line
    tables.py check [kernel_set.txt] every row of the set's findings.txt and failures.txt, against the
                                     targets and the set's kernels (without a listing, the checker's
                                     tables, against the targets alone)

Every reader of a table checks it first: a row that names something the other tables do not stops it,
with one line naming the row and what is wrong.

The scan and the witness give each finding as a row, with "?" in the field that the other one knows
(the scan does not know the paths, the witness the instruction); merge() joins them into the rows of
the table, which witnesses.py writes to a build's rows file.
"""
import sys
from dataclasses import dataclass
from pathlib import Path
from typing import NamedTuple

HERE = Path(__file__).resolve().parent
TARGETS = HERE / "targets.txt"
# The checker's own kernel set, and the names of a set's tables in its folder
CHECKER_SET = HERE.parent / "kernels"
FINDINGS_NAME, FAILURES_NAME = "findings.txt", "failures.txt"
FINDINGS, FAILURES = CHECKER_SET / FINDINGS_NAME, CHECKER_SET / FAILURES_NAME
UNKNOWN = "?"  # a field of a witness's row that the other witness knows


@dataclass(frozen=True)
class Target:
    name: str
    triple: str
    isa: str
    runs: str  # what runs its programs for their tests; "-": the build machine
    watched: str  # what runs them for the path witness: qemu-<cpu>, qemu-i386+wine, wasm-interp
    excluded: tuple  # compilers that do not build it

    def built_by(self, compiler):
        return compiler not in self.excluded


@dataclass
class Matrix:
    levels: list
    compilers: list
    lacks: list  # the levels that a compiler does not have: "<compiler>:<level>"
    full: list  # the compilers of the full configurations
    mends: list  # where the build keeps a compiler from a branch: "<target>:<compiler family>"
    targets: list

    def target(self, name):
        return next((t for t in self.targets if t.name == name), None)

    def has_mends(self, target, compiler):
        """Whether a mend of the build compiles to something in this target's code by this compiler."""
        return f"{target}:{compiler.split('-')[0]}" in self.mends

    def levels_of(self, compiler):
        """The levels that a compiler has, in the order of the levels line."""
        return [level for level in self.levels if f"{compiler}:{level}" not in self.lacks]


class Key(NamedTuple):
    """What a build is, as kernels/findings.txt knows it."""
    target: str
    flags: str  # the machine flags beyond the target's own, joined by commas; "-" for none
    compiler: str  # gcc-12, clang-15
    level: str  # -O0 ... -Og
    mends: str  # "on": the kernels as shipped, with their mends; "off": the bare formulas (SATWARDEN_BARE_FORMULAS)


class Finding(NamedTuple):
    target: str
    flags: str
    compiler: str
    level: str
    mends: str
    code: str  # "body": the kernel out of line; "inlined": in a loop over a row of samples
    kernel: str
    instruction: str  # what the scan finds in the body; "-" for inlined code, which it does not read
    paths: str  # each path's sample values, as path_witness.py writes them

    @property
    def key(self):
        return Key(*self[:len(Key._fields)])

    def line(self):
        """The row as kernels/findings.txt aligns it."""
        return "{:<10} {:<6} {:<9} {:<6} {:<8} {:<8} {:<15} {:<12} {}".format(*self)


def rows(path):
    """The rows of a table: (line number, whitespace-separated fields), without comments and blank lines."""
    for number, line in enumerate(Path(path).read_text().splitlines(), 1):
        fields = line.split("#", 1)[0].split()
        if fields:
            yield number, fields


def matrix(path=TARGETS):
    """What proof/targets.txt names."""
    m = Matrix([], [], [], [], [], [])
    for _, fields in rows(path):
        if fields[0] in ("levels", "compilers", "lacks", "full", "mends"):
            setattr(m, fields[0], fields[1:])
        else:
            name, triple, isa, runs, watched, *excluded = fields
            m.targets.append(Target(name, triple, isa, runs, watched, tuple(e for e in excluded if e != "-")))
    return m


@dataclass
class KernelSet:
    """What a build's kernel_set.txt lists: the set's folder, and each kernel's function by its name."""
    folder: Path
    kernels: dict  # {<pass>_<label>: the function, as its symbol names it}

    @property
    def findings(self):
        return self.folder / FINDINGS_NAME

    @property
    def failures(self):
        return self.folder / FAILURES_NAME


def kernel_set(listing):
    """What a build's kernel_set.txt lists: "folder <path>", "pass <name> <reference>" and "kernel
    <pass>_<label> <pass> <label> <function>" lines."""
    folder, kernels = CHECKER_SET, {}
    for line in Path(listing).read_text().splitlines():
        word, _, rest = line.partition(" ")
        if word == "folder":
            folder = Path(rest)
        elif word == "kernel":
            name, _, _, function = rest.split()
            kernels[name] = function
    return KernelSet(folder, kernels)


def key_problem(k, m):
    """What is wrong with a row's key, or None."""
    target = m.target(k.target)
    if target is None:
        return f"no target {k.target} in {TARGETS.name}"
    if k.compiler not in m.compilers:
        return f"no compiler {k.compiler} in {TARGETS.name}"
    if not target.built_by(k.compiler):
        return f"{TARGETS.name} does not build {k.target} with {k.compiler}"
    if k.level not in m.levels_of(k.compiler):
        return f"no level {k.level} of {k.compiler} in {TARGETS.name}"
    if k.mends not in ("on", "off"):
        return f"the mends are on or off, not {k.mends}"
    if k.mends == "off" and not m.has_mends(k.target, k.compiler):
        return f"{TARGETS.name} builds {k.target} by {k.compiler} as shipped alone: no mend compiles to something there"
    return None


def problem(f, m, known):
    """What is wrong with a row, or None."""
    if wrong := key_problem(f.key, m):
        return wrong
    if f.code not in ("body", "inlined"):
        return f"the code is body or inlined, not {f.code}"
    if known is not None and f.kernel not in known:
        return f"no kernel {f.kernel} in the kernel set (one of: {' '.join(known)})"
    # A body that runs several paths where its scan finds nothing is a hole in the scan's rules, never a
    # row; the scan does not read inlined code, whose row is only its paths.
    if (f.code == "body") == (f.instruction == "-"):
        return "a body's row names its instruction, an inlined one's has -"
    if f.code == "inlined" and "," not in f.paths:
        return "a row of inlined code is for more paths than one"
    return None


def findings(path=FINDINGS, known=None):
    """The rows of a set's findings.txt (none where it has none), checked against the kernels known, if
    given; a row that breaks its rules stops every reader of the table."""
    m = matrix()
    found = []
    for number, fields in rows(path) if Path(path).exists() else ():
        where = f"tables: error: {path}:{number}: {' '.join(fields)}"
        if len(fields) != len(Finding._fields):
            sys.exit(f"{where}: a row has {len(Finding._fields)} fields")
        f = Finding(*fields)
        wrong = problem(f, m, known)
        if wrong is None and any(g.key == f.key and g[5:7] == f[5:7] and g.paths != f.paths for g in found):
            wrong = "the rows of one kernel's code name the same paths"
        if wrong:
            sys.exit(f"{where}: {wrong}")
        found.append(f)
    return found


def failures(path=FAILURES):
    """The builds of a set's failures.txt whose compiler fails, each with the words it fails with:
    {key: words}; a row that names what the other tables do not stops every reader."""
    m, failing = matrix(), {}
    for number, fields in rows(path) if Path(path).exists() else ():
        where = f"tables: error: {path}:{number}: {' '.join(fields)}"
        key = Key(*fields[:len(Key._fields)]) if len(fields) > len(Key._fields) else None
        wrong = "a row is a key and what the compiler says" if key is None else key_problem(key, m)
        if wrong or key in failing:
            sys.exit(f"{where}: {wrong or 'a build is listed once'}")
        failing[key] = " ".join(fields[len(Key._fields):])
    return failing


def expected(key, kernels):
    """What a build of a kernel set expects: its scan's findings, as "<kernel>:<instruction>", and the
    paths of each kernel's code that runs more paths than one, by (code, kernel)."""
    mine = [f for f in findings(kernels.findings, kernels.kernels) if f.key == key]
    scan = [f"{f.kernel}:{f.instruction}" for f in mine if f.code == "body"]
    paths = {(f.code, f.kernel): f.paths for f in mine if "," in f.paths}
    return scan, paths


def merge(printed):
    """Rows of the table from what the scan and the witness give: each finding of the scan with the
    paths that its body ran, and each body or loop that ran more paths than one without a finding of the
    scan, whose instruction stays "?" (the scan's rules miss what made its paths)."""
    scanned = [f for f in printed if f.paths == UNKNOWN]
    watched = {(f.key, f.code, f.kernel): f.paths for f in printed if f.instruction == UNKNOWN}
    merged = [f._replace(paths=watched.get((f.key, f.code, f.kernel), UNKNOWN)) for f in scanned]
    for (key, code, kernel), paths in watched.items():
        if "," in paths and not any(f.key == key and f.kernel == kernel and f.code == code for f in scanned):
            merged.append(Finding(*key, code, kernel, "-" if code == "inlined" else UNKNOWN, paths))
    return list(dict.fromkeys(merged))


def main(argv):
    m = matrix()
    if argv[1:2] == ["target"] and len(argv) == 3:
        target = next((t for t in m.targets if t.triple == argv[2]), None)
        if target is None:
            print(f"tables: no target in {TARGETS} has the triple {argv[2]}", file=sys.stderr)
            return 2
        print(target.name, target.isa, target.runs, target.watched)
    elif argv[1:] == ["targets"]:
        for t in m.targets:
            print(t.name, t.triple, t.isa, t.runs, t.watched)
    elif argv[1:2] == ["check"] and len(argv) <= 3:
        s = kernel_set(argv[2]) if len(argv) == 3 else KernelSet(CHECKER_SET, None)
        print(f"tables: {len(findings(s.findings, s.kernels))} rows of {s.findings} and {len(failures(s.failures))} "
              f"of {s.failures}, each naming what {TARGETS.name}{' and the set' if s.kernels else ''} define")
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
