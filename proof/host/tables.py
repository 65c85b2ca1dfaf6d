#!/usr/bin/env python3
"""The tables that the proof reads, checked, and the rows in which every tool of it says what it finds.

proof/targets.txt names every target, compiler and level, and where a mend of the build applies. A kernel
set is a folder (kernels/, the checker's, by default) with kernel_set.hpp, which lists its passes and
their kernels, and its own tables, each optional: findings.txt, the rows that its builds find, by the
build's key; failures.txt, the builds whose compiler itself fails, with what it says; tuples.txt, each
pass whose calls are named by their tuples' numbers (tuples.hpp: a pass of several arguments, or one that
tries a choice of its tuples of argument values rather than every one), as "<pass> <how many it tries>
of <how many it has>", and for each build that compared every one natively "<pass> <how many> of <how
many> in <its key>". A build writes what its set lists to kernel_set.txt (kernel_set.cmake): the folder,
each pass and each kernel. rows.py reads and writes the rows files in which builds leave their rows.

A row is one finding in one build: its key (target, the flags beyond the target's own that change its
code, a comma apart: machine flags, and -flto where it links with link-time optimisation; compiler and
version, level, and "on" for the kernels as shipped with their mends or "off" for the bare formulas),
the code (body: the kernel out of line; inlined: the kernel inlined into its loop), the kernel, the kind
of finding and what it is:

    branches  what the branch scan reads in a body: each conditional branch, call or jump out, trap or
              unreadable word, by mnemonic, in the order of the code, "*<n>" after one that occurs n
              times: "blt", "bge,blt*2"
    paths     the paths that the path witness sees a body or loop run over its argument values, where
              it runs more than one (Paths)
    addresses the partition of argument values by the sequence of memory addresses that a body or loop
              loads and stores at, where it has more parts than one, written as paths are (Paths)
    vartime   what the scan reads in a body or loop whose time depends on its operands (a division, a
              square root, a call of the runtime's division), by mnemonic or routine, as branches are
    cores     what the scan reads in a body or loop whose time depends on its operands on the cores that
              variable_time.txt names alone (ARM7TDMI's multiplies, pext before Zen 3), as vartime
    access    each access in a body or loop that no witness sees, so that its address is not compared: a
              prefetch, a cache operation, a gather or scatter, s390x's storage-to-storage instructions
    predicated  each load, store or multiply that a condition runs or skips in a body or loop (ARM's
              ldrne, mulmi)
    unread    each call whose code the scan did not read: a system call, a call through a register that
              it cannot follow, a function that the program does not hold, and an ifunc's choice that
              no CPU the witness ran made ("ifunc@<function>": read, not watched)
    unreached what the scan would name as vartime, cores, access, predicated or unread, where it lies in a
              function that a body or loop calls and the path witness saw no call run it, by the same names
    secretbranch  each conditional branch in a body or loop, or in what it calls, that its arguments decide,
              whatever their values, as the data-flow witness sees it (memcheck, flow_witness.py): by
              mnemonic, "@<function>" in a called one, as vartime is
    secretaddress each load or store in a body or loop, or in what it calls, whose address its arguments
              decide, or a system call's parameter that they do, as secretbranch
    wrong     where a program sees a body or loop give another result than its reference: at how many
              tuples of argument values, the first of them and both results: "1@1024:1023!=0",
              "3@0,65535:1!=0" (a pass of two arguments)

A body whose scan names a branch but which runs one path has a branch that goes the same way at every
argument value; a body that runs several paths where the scan names nothing is a hole in the scan's
rules, and never a row.

    tables.py target <triple>        "<name> <isa> <runs> <watched by> <mends> <cpus> <flow>" of the target
                                     of a triple: the ISA its scan reads, what runs its programs for their
                                     tests and for the path witness, its mends as <family>:<mend>,..., the
                                     CPUs its tracer is given besides its own as <cpu>,... and what runs
                                     them for the data-flow witness (each "-" where it has none)
    tables.py targets                "<name> <triple> <isa> <runs> <watched by>", one target a line
    tables.py isas                   the ISAs of the targets, one a line
    tables.py check [--updating] [kernel_set.txt]
                                     every row of the set's findings.txt, failures.txt and tuples.txt,
                                     against the targets and the set's kernels and passes (without a
                                     listing, the checker's tables, against the targets alone); with
                                     --updating (the matrix's --update, which drops them), rows of a kernel,
                                     a pass or a build that the set or the targets no longer have pass

Every reader of a table checks it first: a row that breaks a rule stops it, with one line naming the row.
"""
import hashlib
import re
import sys
from dataclasses import dataclass
from pathlib import Path
from typing import NamedTuple

PROOF = Path(__file__).resolve().parent.parent
TARGETS = PROOF / "targets.txt"
# The checker's own kernel set, and the names of a set's tables in its folder
CHECKER_SET = PROOF.parent / "kernels"
FINDINGS_NAME, FAILURES_NAME, TUPLES_NAME = "findings.txt", "failures.txt", "tuples.txt"
CODES = ("body", "inlined")
KINDS = ("branches", "paths", "addresses", "vartime", "cores", "access", "predicated", "unread", "unreached",
         "secretbranch", "secretaddress", "wrong")


def fail(message):
    """Stops the tool with one line."""
    sys.exit(message)


@dataclass(frozen=True)
class Target:
    name: str
    triple: str
    isa: str
    runs: str  # what runs its programs for their tests; "-": the build machine
    watched: str  # what runs them for the path witness: qemu-<cpu>, qemu-i386+wine, node
    excluded: tuple  # compilers that do not build it

    def built_by(self, compiler):
        return compiler not in self.excluded


@dataclass
class Matrix:
    levels: list
    compilers: list
    lacks: list  # the levels that a compiler does not have: "<compiler>:<level>"
    full: list  # the compilers of the full configurations
    mends: list  # where a mend applies: "<target>:<compiler family>:<mend>"
    targets: list
    cpus: list  # the CPUs a target's tracer is given besides its own: "<target>:<cpu>,..."
    flow: list  # what runs a target's programs for the data-flow witness: "<target>:<how>"

    def flow_of(self, target):
        return next((f.split(":", 1)[1] for f in self.flow if f.split(":")[0] == target), None)

    def cpus_of(self, target):
        return [cpu for c in self.cpus if c.split(":")[0] == target for cpu in c.split(":")[1].split(",")]

    def target(self, name):
        return next((t for t in self.targets if t.name == name), None)

    def mends_of(self, target, family):
        """The mends that the build applies to a target's code by a compiler family."""
        return [m.split(":")[2] for m in self.mends if m.split(":")[:2] == [target, family]]

    def has_mends(self, target, compiler):
        """Whether a mend of the build compiles to something in this target's code by this compiler."""
        return bool(self.mends_of(target, compiler.split("-")[0]))

    def levels_of(self, compiler):
        """The levels that a compiler has, in the order of the levels line."""
        return [level for level in self.levels if f"{compiler}:{level}" not in self.lacks]

    def order(self, key):
        """Where a key sorts: in the order of the targets, compilers and levels of targets.txt."""
        names = [t.name for t in self.targets]
        return (names.index(key.target) if key.target in names else len(names), key.flags,
                self.compilers.index(key.compiler) if key.compiler in self.compilers else 0,
                self.levels.index(key.level) if key.level in self.levels else 0, key.mends)


class Key(NamedTuple):
    """What a build is, as a set's findings.txt knows it."""
    target: str
    flags: str  # the machine flags beyond the target's own, and -flto, joined by commas; "-" for none
    compiler: str  # gcc-12, clang-15
    level: str  # -O0 ... -Og
    mends: str  # "on": the kernels as shipped, with their mends; "off": the bare formulas

    def __str__(self):
        return " ".join(self)


class Row(NamedTuple):
    """One finding of one build, as a set's findings.txt holds it."""
    target: str
    flags: str
    compiler: str
    level: str
    mends: str
    code: str  # body or inlined
    kernel: str  # <pass>_<label>
    kind: str  # one of KINDS
    what: str

    @property
    def key(self):
        return Key(*self[:len(Key._fields)])

    @property
    def finding(self):
        """What a row is a finding of, whatever it finds: its key, code, kernel and kind."""
        return self[:-1]

    def __str__(self):
        return " ".join(self)

    def line(self):
        """The row as findings.txt aligns it."""
        return "{:<10} {:<6} {:<9} {:<6} {:<5} {:<8} {:<16} {:<9} {}".format(*self)


def header():
    """The line of field names that heads the rows of a findings.txt."""
    return "# target" + Row(*Row._fields).line()[len("# target"):]


class Paths:
    """The paths that a body runs over its argument values: each path is the set of argument values at
    which it runs. Written one path after another in the order of their lowest value, a comma apart;
    each as its runs of consecutive values joined by "+" ("-32768..0+5..9"), or where it has more runs
    than RUNS_SHOWN as its count of values, its lowest value and a digest of all its values
    ("32896@0#1f3a..."); where there are more paths than PATHS_SHOWN, as their count and a digest of
    all of them ("17paths#..."). So a row stays short and exact, whatever the paths' shape."""
    RUNS_SHOWN, PATHS_SHOWN, DIGEST = 3, 8, 12

    def __init__(self, text):
        self.text = text

    @classmethod
    def of(cls, groups):
        """The paths of groups of argument values, one group a path."""
        paths = sorted(sorted(group) for group in groups)
        if len(paths) > cls.PATHS_SHOWN:
            everything = ",".join(cls.runs(path) for path in paths)
            return cls(f"{len(paths)}paths#{cls.digest(everything)}")
        return cls(",".join(cls.written(path) for path in paths))

    @staticmethod
    def runs(values):
        """Ascending values as runs of consecutive ones: "0..255+300..310"."""
        if values[-1] - values[0] == len(values) - 1:  # distinct and ascending: one run
            return f"{values[0]}..{values[-1]}"
        out, start = [], values[0]
        for a, b in zip(values, values[1:] + [None]):
            if b != a + 1:
                out.append(f"{start}..{a}")
                start = b
        return "+".join(out)

    @classmethod
    def digest(cls, text):
        return hashlib.sha256(text.encode()).hexdigest()[:cls.DIGEST]

    @classmethod
    def written(cls, values):
        runs = cls.runs(values)
        if runs.count("+") < cls.RUNS_SHOWN:
            return runs
        return f"{len(values)}@{values[0]}#{cls.digest(runs)}"

    @property
    def count(self):
        if "paths#" in self.text:
            return int(self.text.split("paths#")[0])
        return self.text.count(",") + 1

    @property
    def several(self):
        """Whether the body's path depends on its argument: it runs more paths than one."""
        return self.count > 1

    def problem(self):
        """What is wrong with the text, or None."""
        if "paths#" in self.text:
            count, _, digest = self.text.partition("paths#")
            good = count.isdigit() and int(count) > self.PATHS_SHOWN and len(digest) == self.DIGEST
            return None if good else f"{self.text} is no count of paths and their digest"
        for path in self.text.split(","):
            if "@" in path:
                count, _, rest = path.partition("@")
                lowest, _, digest = rest.partition("#")
                if not (count.isdigit() and lowest.lstrip("-").isdigit() and len(digest) == self.DIGEST):
                    return f"{path} is no count of values, lowest value and digest"
            elif not all(run.count("..") == 1 and all(v.lstrip("-").isdigit() for v in run.split(".."))
                         for run in path.split("+")):
                return f"{path} is no path of runs of values"
        return None

    def described(self, noun="path", numbered=False):
        """As the grids' lists show them: "2 paths: 0..255, 256..32767", a path of many runs by its
        count of values and its lowest value; the noun names what parts the values (a sequence of
        addresses). numbered: the values are tuples' numbers ("2 paths: 2048 tuples from #0, ...")."""
        if "paths#" in self.text:
            return f"{self.count} {noun}s"
        shown = []
        for path in self.text.split(","):
            count, _, rest = path.partition("@")
            if numbered:
                shown.append(f"{count} tuples from #{rest.split('#')[0]}" if rest else f"tuples {path}")
            else:
                shown.append(f"{count} values from {rest.split('#')[0]}" if rest else path)
        return f"{len(shown)} {noun}{'' if len(shown) == 1 else 's'}: {', '.join(shown)}"

    def __str__(self):
        return self.text


class Wrong(NamedTuple):
    """Where a body gives another result than its reference: at how many argument values (or tuples of
    them), the first, and where a written array differs, the argument's place and the element's ("1[3]")."""
    count: int
    value: str
    reference: str
    result: str
    place: str = ""

    def __str__(self):
        return f"{self.count}@{self.value}:{self.place + ':' if self.place else ''}{self.reference}!={self.result}"

    @classmethod
    def parse(cls, text):
        """A wrong row's what, or None: its first tuple's values stay one field, a comma apart (an array's
        elements as runs in braces, "{0*31,1}", or out)."""
        count, _, rest = text.partition("@")
        value, _, results = rest.partition(":")
        place, _, results = results.rpartition(":")
        reference, _, result = results.partition("!=")
        numbers = [reference, result]
        if not count.isdigit() or not all(n.lstrip("-").isdigit() for n in numbers) or \
                not re.fullmatch(r"(-?\d+|\{-?\d+(\*\d+)?(,-?\d+(\*\d+)?)*\}|out)(,(-?\d+|\{-?\d+(\*\d+)?(,-?\d+(\*\d+)?)*\}|out))*",
                                 value) or not re.fullmatch(r"(\d+\[\d+\])?", place):
            return None
        return cls(int(count), value, reference, result, place)

    def described(self, among=None):
        """As the grids' lists show it; among: of which tuples, where its pass tried not every one of
        its range or where it is its every tuple of a native comparison ("the 65,536 chosen", "its
        4,294,967,296")."""
        noun = "tuple" if "," in self.value or "{" in self.value else "argument value"
        many = "" if self.count == 1 and not among else "s"
        among = f" of {among}" if among else ""
        shown = self.value.replace(",", ", ")
        place = f" {self.place}" if self.place else ""
        return f"wrong at {self.count}{among} {noun}{many}, the first [{shown}]{place} {self.reference}!={self.result}"


def branches(mnemonics):
    """A branches row's what, of the mnemonics the scan names in the order of the code."""
    counted = {}
    for m in mnemonics:
        counted[m] = counted.get(m, 0) + 1
    return ",".join(m if n == 1 else f"{m}*{n}" for m, n in counted.items())


def rows(path):
    """The rows of a table: (line number, whitespace-separated fields), without comments and blank lines."""
    for number, line in enumerate(Path(path).read_text().splitlines(), 1):
        fields = line.split()
        # A comment begins at a word that begins with "#"; a digest's "#" is inside its word.
        fields = fields[:next((n for n, f in enumerate(fields) if f.startswith("#")), len(fields))]
        if fields:
            yield number, fields


def matrix(path=TARGETS):
    """What proof/targets.txt names."""
    m = Matrix([], [], [], [], [], [], [], [])
    for _, fields in rows(path):
        if fields[0] in ("levels", "compilers", "lacks", "full", "mends", "cpus", "flow"):
            getattr(m, fields[0]).extend(fields[1:])
        else:
            name, triple, isa, runs, watched, *excluded = fields
            m.targets.append(Target(name, triple, isa, runs, watched, tuple(e for e in excluded if e != "-")))
    return m


class Tries(NamedTuple):
    """A pass whose calls are named by their tuples' numbers (tuples.hpp), one of several arguments or
    one that tries a choice of its tuples: how many it tries, of how many it has; with a key, how many
    one build's native comparison of every tuple compared (kernel_code --every-tuple), which is every
    one: "add16 4294967296 of 4294967296 in x86-64 -flto gcc-12 -O3 on"."""
    name: str
    count: int
    domain: int
    key: "Key" = None

    def __str__(self):
        return f"{self.name} {self.count} of {power(self.domain)}" + (f" in {self.key}" if self.key else "")

    @classmethod
    def parse(cls, text):
        fields = text.split()
        keyed = len(fields) == 5 + len(Key._fields) and fields[4] == "in"
        if (len(fields) != 4 and not keyed) or fields[2] != "of" or not fields[1].isdigit() or \
                not re.fullmatch(r"\d+|2\^\d+", fields[3]):
            return None
        domain = 2 ** int(fields[3][2:]) if fields[3].startswith("2^") else int(fields[3])
        return cls(fields[0], int(fields[1]), domain, Key(*fields[5:]) if keyed else None)

    @property
    def every(self):
        return self.count == self.domain

    @property
    def native(self):
        """Whether a native build compares every one of its tuples (tuples.hpp's native_bound)."""
        return self.domain <= NATIVE_BOUND

    def described(self, every_in=()):
        """As the grids say it: "every one of its 4,096 tuples", "65,536 chosen of its 4,294,967,296
        tuples (every one in x86-64 `-flto` g++ 12 -O3)", the last where builds compared every one
        natively (every_in: their names, as the grids name a build)."""
        if self.every:
            return f"every one of its {power(self.domain, ','):} tuples"
        every = f" (every one in {', '.join(every_in)})" if every_in else ""
        return f"{self.count:,} chosen of its {power(self.domain, ',')} tuples{every}"


NATIVE_BOUND = 1 << 32  # tuples.hpp's: a pass of at most this many tuples is compared at every one natively


def power(n, separator=""):
    """A count as the tables write it: a power of two beyond 2^128 (an array's contents) as 2^k."""
    return f"2^{n.bit_length() - 1}" if n >> 129 and n & (n - 1) == 0 else f"{n:{separator}}"


@dataclass
class KernelSet:
    """What a build's kernel_set.txt lists: the set's folder, each kernel's function by its name, each
    pass that tries a choice of its tuples, and the names of its passes."""
    folder: Path
    kernels: dict  # {<pass>_<label>: the function, as the set's list names it}
    tries: list = ()
    passes: list = ()

    @property
    def findings(self):
        return self.folder / FINDINGS_NAME

    @property
    def failures(self):
        return self.folder / FAILURES_NAME

    @property
    def tuples(self):
        return self.folder / TUPLES_NAME


def kernel_set(listing):
    """What a build's kernel_set.txt lists: "folder <path>", "pass <name> <reference>", "kernel
    <pass>_<label> <pass> <label> <function>" and "tries <pass> every|chosen <count> <first>..<last>..."
    lines."""
    folder, kernels, tries, passes = CHECKER_SET, {}, [], []
    for line in Path(listing).read_text().splitlines():
        word, _, rest = line.partition(" ")
        if word == "folder":
            folder = Path(rest)
        elif word == "pass":
            passes.append(rest.split()[0])
        elif word == "kernel":
            name, _, _, function = rest.split()
            kernels[name] = function
        elif word == "tries" and (rest.split()[1] == "chosen" or len(rest.split()) > 4 or "*" in rest):
            name, _, count, *ranges = rest.split()
            domain = 1
            for r in ranges:
                # an array's: its elements' range and its length; one written alone has no values
                r, _, length = r.partition("*")
                first, _, last = r.partition("..")
                domain *= 1 if r == "out" else (int(last) - int(first) + 1) ** int(length or 1)
            tries.append(Tries(name, int(count), domain))
    return KernelSet(folder, kernels, tries, passes)


def tuples(path, passes=None, stale=False):
    """The passes that a set's tuples.txt says try a choice of their tuples, and which builds compared
    every one of them natively (none where it has none); checked against the passes, where given, and
    the targets: a line that breaks a rule stops every reader, or with stale is left out."""
    m, said = matrix(), []
    for number, fields in rows(path) if Path(path).exists() else ():
        t = Tries.parse(" ".join(fields))
        wrong = ("a line is <pass> <count> of <how many it has> [in <target> <flags> <compiler> <level> <mends>]"
                 if t is None else f"no pass {t.name} in the kernel set" if passes is not None and t.name not in passes
                 else t.key and key_problem(t.key, m))
        if wrong and stale and t is not None:
            continue
        if wrong:
            fail(f"tables: error: {path}:{number}: {' '.join(fields)}: {wrong}")
        said.append(t)
    return said


def pass_of(kernel, passes):
    """The pass of a kernel (<pass>_<label>), of the passes named, or None."""
    return max((p for p in passes if kernel.startswith(p + "_")), key=len, default=None)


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


def row_problem(r, m, known):
    """What is wrong with a row on its own, or None."""
    if wrong := key_problem(r.key, m):
        return wrong
    if r.code not in CODES:
        return f"the code is {' or '.join(CODES)}, not {r.code}"
    if known is not None and r.kernel not in known:
        return f"no kernel {r.kernel} in the kernel set (one of: {' '.join(known)})"
    if r.kind not in KINDS:
        return f"the kind is one of {', '.join(KINDS)}, not {r.kind}"
    if r.kind == "branches" and r.code != "body":
        return "the scan reads bodies alone: a branches row is of a body"
    if r.kind in ("paths", "addresses"):
        paths = Paths(r.what)
        return paths.problem() or (None if paths.several else f"a {r.kind} row is of more parts than one")
    if r.kind == "wrong" and Wrong.parse(r.what) is None:
        return f"{r.what} is no <count>@<first value>:<reference>!=<result>"
    return None


def rows_problem(found):
    """What is wrong with a build's rows together: a line for each body that runs several paths where
    the scan names no branch, nor a call of code that it did not read, which is a hole in the scan's
    rules."""
    scanned = {(r.key, r.kernel) for r in found if r.kind == "branches" or r.kind == "unread" and r.code == "body"}
    return ([f"{r.kernel}: {Paths(r.what).count} paths where the scan names no branch: its rules miss a form"
             for r in found if r.kind == "paths" and r.code == "body" and (r.key, r.kernel) not in scanned]
            + [f"{r.kernel}: a branch that its arguments decide ({r.what}) where the scan names none: its rules miss "
               "a form" for r in found if r.kind == "secretbranch" and r.code == "body" and (r.key, r.kernel) not in
               scanned and any("@" not in name for name in r.what.split(","))])


def stale(r, m, known):
    """Whether a row that breaks a rule does so because the set or targets.txt no longer has what it
    names: a kernel, or a build of its key."""
    return key_problem(r.key, m) is not None or (known is not None and r.kernel not in known)


def findings(path, known=None, stale_ok=False):
    """The rows of a set's findings.txt (none where it has none), checked against the kernels known, if
    given; a row that breaks a rule stops every reader of the table, but where stale_ok a row of a kernel
    or a build that the set or targets.txt no longer has, which is left out."""
    m = matrix()
    found, seen = [], set()
    for number, fields in rows(path) if Path(path).exists() else ():
        where = f"tables: error: {path}:{number}: {' '.join(fields)}"
        if len(fields) != len(Row._fields):
            fail(f"{where}: a row has {len(Row._fields)} fields: {' '.join(Row._fields)}")
        r = Row(*fields)
        wrong = row_problem(r, m, known) or ("a finding is listed once" if r.finding in seen else None)
        if wrong and stale_ok and stale(r, m, known):
            continue
        if wrong:
            fail(f"{where}: {wrong}")
        seen.add(r.finding)
        found.append(r)
    for line in rows_problem(found):
        fail(f"tables: error: {path}: {line}")
    return found


def failures(path):
    """The builds of a set's failures.txt whose compiler fails, each with the words it fails with:
    {key: words}; a row that names what the other tables do not stops every reader."""
    m, failing = matrix(), {}
    for number, fields in rows(path) if Path(path).exists() else ():
        where = f"tables: error: {path}:{number}: {' '.join(fields)}"
        key = Key(*fields[:len(Key._fields)]) if len(fields) > len(Key._fields) else None
        wrong = "a row is a key and what the compiler says" if key is None else key_problem(key, m)
        if wrong or key in failing:
            fail(f"{where}: {wrong or 'a build is listed once'}")
        failing[key] = " ".join(fields[len(Key._fields):])
    return failing


def expected(key, kernels, stale_ok=False):
    """The rows of a build's key in its kernel set's findings.txt (stale_ok: findings)."""
    return [r for r in findings(kernels.findings, kernels.kernels, stale_ok) if r.key == key]


def main(argv):
    m = matrix()
    if argv[1:2] == ["target"] and len(argv) == 3:
        target = next((t for t in m.targets if t.triple == argv[2]), None)
        if target is None:
            print(f"tables: error: no target in {TARGETS} has the triple {argv[2]}", file=sys.stderr)
            return 2
        mends = ",".join(":".join(mend.split(":")[1:]) for mend in m.mends if mend.split(":")[0] == target.name)
        print(target.name, target.isa, target.runs, target.watched, mends or "-",
              ",".join(m.cpus_of(target.name)) or "-", m.flow_of(target.name) or "-")
    elif argv[1:] == ["targets"]:
        for t in m.targets:
            print(t.name, t.triple, t.isa, t.runs, t.watched)
    elif argv[1:] == ["isas"]:
        print("\n".join(dict.fromkeys(t.isa for t in m.targets)))
    elif argv[1:2] == ["check"] and len(argv) <= 4:
        updating = "--updating" in argv[2:]
        listing = [a for a in argv[2:] if a != "--updating"]
        s = kernel_set(listing[0]) if listing else KernelSet(CHECKER_SET, None)
        said = len(findings(s.findings, s.kernels, updating))
        tuples(s.tuples, s.passes or None, updating)
        print(f"tables: {said} rows of {s.findings} and {len(failures(s.failures))} of {s.failures}, each naming "
              f"what {TARGETS.name}{' and the set' if s.kernels else ''} define"
              + (", but those of what the set or the targets no longer have, which --update drops" if updating else ""))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
