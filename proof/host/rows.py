#!/usr/bin/env python3
"""A rows file: what one build of a kernel set saw, or what the matrix gathered of many (one module
reads and writes them; the verdict writes a build's, the matrix adds how the build ended, --merge joins
any number of them). One line each:

    ran <key> <ending> <tool>:<program>,...   the build, how it ended and which tool ran on which of its
                                              programs: check, every_tuple (the check at every tuple,
                                              natively), branch_scan, path_witness, flow_witness
    ran <key> compiler <words>                a build whose compiler failed, with the words it says
    failed <key> <line>                       one line of why the build did not end as it should
    passes <pass>...                          the passes of the set, as its build lists them
    kernels <kernel>...                       its kernels (<pass>_<label>)
    tries <pass> <count> of <how many> [in <key>]   tables.Tries
    <target> <flags> <compiler> <level> <mends> <code> <kernel> <kind> <what>   a row (tables.Row)

where <key> is a build's key, "<target> <flags> <compiler> <level> <mends>" (tables.Key). An ending is
what the build saw, before any table judges its rows: passed or differs (its verdict ran every tool and
found its rows those of findings.txt, or not), unwatched (a witness that its target has did not watch a
program it checked), timed-out (a program or step did not end within its time), broken (a build, a run
or a tool broke), compiler (its compiler failed). The verdict (verdict.judge) says whether it passes.
"""
from dataclasses import dataclass, field
from pathlib import Path
from typing import NamedTuple

import tables

# From the best to the worst: a build that two files name ends as the worse.
ENDINGS = ("passed", "compiler", "differs", "unwatched", "timed-out", "broken")
TOOLS = ("check", "every_tuple", "branch_scan", "path_witness", "flow_witness")
WIDTH = len(tables.Key._fields)


class Ran(NamedTuple):
    """How one build ended, which tool ran on which of its programs ({tool: (program, ...)}), and where
    its compiler failed, what it said."""
    key: tables.Key
    ending: str
    tools: dict
    words: str = ""

    def __str__(self):
        if self.ending == "compiler":
            return f"ran {self.key} compiler {self.words}"
        return " ".join([f"ran {self.key} {self.ending}"] + [f"{t}:{','.join(p)}" for t, p in self.tools.items()])

    def checked(self):
        """The programs that a check ran on, at the tuples their passes try or at every one."""
        return {p for tool in ("check", "every_tuple") for p in self.tools.get(tool, ())}


@dataclass
class Gathered:
    """What rows files say, joined."""
    ran: dict = field(default_factory=dict)  # {key: Ran}
    failed: dict = field(default_factory=dict)  # {key: [line, ...]}
    rows: list = field(default_factory=list)
    tries: list = field(default_factory=list)
    passes: set = field(default_factory=set)
    kernels: set = field(default_factory=set)
    listed: bool = False  # whether every file listed its set's passes and kernels

    def add(self, ran=None, failed=(), rows=(), tries=()):
        if ran is not None:
            before = self.ran.get(ran.key)
            self.ran[ran.key] = ran if before is None else joined(before, ran)
        for key, line in failed:
            said = self.failed.setdefault(key, [])
            if line not in said:
                said.append(line)
        self.rows = list(dict.fromkeys([*self.rows, *rows]))
        self.tries = list(dict.fromkeys([*self.tries, *tries]))


def joined(a, b):
    """One build that two files name: it ends as the worse, and ran what either says it ran."""
    worse = a if ENDINGS.index(a.ending) >= ENDINGS.index(b.ending) else b
    tools = {t: tuple(dict.fromkeys([*a.tools.get(t, ()), *b.tools.get(t, ())])) for t in TOOLS}
    return worse._replace(tools={t: p for t, p in tools.items() if p})


def parse_ran(fields):
    """A ran line's fields after "ran", or None where they are none."""
    if len(fields) < WIDTH + 1 or fields[WIDTH] not in ENDINGS:
        return None
    key, ending, rest = tables.Key(*fields[:WIDTH]), fields[WIDTH], fields[WIDTH + 1:]
    if ending == "compiler":
        return Ran(key, ending, {}, " ".join(rest))
    tools = {}
    for word in rest:
        tool, _, programs = word.partition(":")
        if tool not in TOOLS or not programs:
            return None
        tools[tool] = tuple(programs.split(","))
    return Ran(key, ending, tools)


def read(paths):
    """What rows files say, joined; a line that is none of a rows file's stops the reader with one line."""
    gathered, listed, found = Gathered(), [], []
    for path in paths:
        if not Path(path).is_file():
            tables.fail(f"rows: error: {path}: no such rows file")
        lists = False
        for number, fields in tables.rows(path):
            word, rest = fields[0], fields[1:]
            if word == "ran" and (ran := parse_ran(rest)):
                gathered.add(ran=ran)
            elif word == "failed" and len(rest) > WIDTH:
                gathered.add(failed=[(tables.Key(*rest[:WIDTH]), " ".join(rest[WIDTH:]))])
            elif word == "tries" and (t := tables.Tries.parse(" ".join(rest))):
                gathered.add(tries=[t])
            elif word in ("passes", "kernels"):
                getattr(gathered, word).update(rest)
                lists = True
            elif len(fields) == len(tables.Row._fields):
                found.append(tables.Row(*fields))
            else:
                tables.fail(f"rows: error: {path}:{number}: {' '.join(fields)}: no line of a rows file")
        listed.append(lists)
    gathered.add(rows=found)
    gathered.listed = bool(listed) and all(listed)
    return gathered


def lines(ran, failed=(), rows=(), tries=(), passes=(), kernels=()):
    """A build's rows file, as lines: ran, failed, passes, kernels, tries, then its rows."""
    out = [str(ran)] + [f"failed {ran.key} {line}" for line in failed]
    out += [f"passes {' '.join(passes)}"] if passes else []
    out += [f"kernels {' '.join(kernels)}"] if kernels else []
    return out + [f"tries {t}" for t in tries] + [str(r) for r in rows]


def write(path, ran, failed=(), rows=(), tries=(), passes=(), kernels=()):
    Path(path).write_text("".join(line + "\n" for line in lines(ran, failed, rows, tries, passes, kernels)))


def one(path):
    """A build's own rows file, as its verdict wrote it: (Ran, failed lines, Gathered), or None where it
    has none or no ran line."""
    if not Path(path).exists():
        return None
    gathered = read([path])
    if len(gathered.ran) != 1:
        return None
    ran = next(iter(gathered.ran.values()))
    return ran, gathered.failed.get(ran.key, []), gathered
