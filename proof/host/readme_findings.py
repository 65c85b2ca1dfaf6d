#!/usr/bin/env python3
"""A README's grids of targets and compilers say what its kernel set's findings.txt says, and nothing else.

    readme_findings.py [--kernels <folder>] [README.md]   fails, with one line per difference, when they
                                                          differ
    readme_findings.py [--kernels <folder>] --print       prints the grids and their lists of findings, as
                                                          the README has them
    readme_findings.py [--kernels <folder>] --update      writes them into the README, keeping the reason
                                                          that follows each line of a list

The kernel set is kernels/, the checker's, whose grids are the project's README.md, unless --kernels
names another, whose README.md is in its folder.

Two grids: the kernels as shipped, with their mends, for every target of proof/targets.txt (and each
set of machine flags that a finding names); then the bare formulas, for the targets and compilers in
whose code a mend compiles to something. Each has a column per compiler, and a cell says "all seven"
(for the seven levels listed, "all six" for a compiler that lacks one) where at every level of its
compiler every kernel, out of line and inlined into its loop, runs one path, gives its reference's
results, loads and stores at the same addresses and holds no branch or instruction of variable time that
the scan finds. Otherwise it names each kind of result with its levels: "**leaks at ...**" where a body
or a loop runs a path that depends on its argument, "**addresses vary at ...**" where the addresses it
loads or stores at do, "**branches on a secret at ...**" and "**addresses from a secret at ...**" where
the data-flow witness sees its arguments decide a branch or an address, at any value, "**variable time at ...**" where it holds an instruction whose time depends on
its operands (or calls the runtime's division), "**unwatched access at ...**" where it makes an access
that no witness sees (a prefetch, a gather), "**predicated at ...**" where a condition runs or skips a
load, store or multiply, "**calls unread code at ...**" where it makes a system call or a call that the
scan cannot follow, "**wrong at ...**" where one gives another result than its reference (these in
bold), "one-path branch at ..." where a body holds a branch that goes the same way at every argument
value, "variable time on named cores at ..." where it holds an instruction of variable time on the
cores that the list names alone (ARM7TDMI's multiplies), "in code no call reached at ..." where what
the scan finds of those kinds lies in a called function's code that no call ran (an error path),
"compiler fails at ..." (the set's
failures.txt); of the builds of a matrix also "broken at ..." where a build or its run broke, and
"none at ..." for the levels that ran without a finding where not all did. Below each grid, one line
per target, compiler and set of levels with the same findings names the kernels, the instructions
their scan finds, the paths they run and their sequences of addresses (and their loops'), their wrong
results, or what the
compiler says as it fails; the README may go on after that, on the same line, with the reason.
matrix.py renders the grids of the builds it ran in the same form.
"""
import difflib
import functools
import sys
from pathlib import Path

import branch_scan
import tables
from disassembly import Instruction

ROOT = tables.PROOF.parent
NUMBERS = "no one two three four five six seven eight nine ten".split()
HEADS = {"on": "target", "off": "target, bare formulas"}  # the first column of each grid
CELL_KINDS = ("leaks", "addresses vary", "branches on a secret", "addresses from a secret", "variable time", "unwatched access", "predicated", "calls unread code",
              "wrong", "one-path branch, independent of the arguments", "one-path branch", "branch", "variable time on named cores", "in code no call reached",
              "not watched", "timed out", "compiler fails", "broken")
# What a build that did not run through says in a cell, by how it ended (rows.py's endings)
UNRUN = {"unwatched": "not watched", "timed-out": "timed out", "broken": "broken", "compiler": "compiler fails"}
BOLD = ("leaks", "addresses vary", "branches on a secret", "addresses from a secret", "variable time", "unwatched access", "predicated", "calls unread code", "wrong")
# The cell kind of each kind of row that names instructions, the kinds of branches and paths aside
ROW_CELLS = {"secretbranch": "branches on a secret", "secretaddress": "addresses from a secret",
             "vartime": "variable time", "access": "unwatched access", "predicated": "predicated",
             "unread": "calls unread code", "cores": "variable time on named cores",
             "unreached": "in code no call reached"}


def compiler_name(compiler):
    family, version = compiler.split("-")
    return f"{'g++' if family == 'gcc' else 'clang++'} {version}"


def every_level(levels):
    """What a cell says when every level of its compiler is clean: "all seven" for seven levels."""
    return f"all {NUMBERS[len(levels)] if len(levels) < len(NUMBERS) else len(levels)}"


def kinds_of(rows, watched=True, flow=False):
    """The kinds of result of one build's rows, as CELL_KINDS names them; of a build that no witness
    watched, a branch is no one-path branch: no witness saw its paths; of one that the data-flow witness
    watched too (flow), a one-path branch that no argument decides is independent of the arguments."""
    several = {(r.code, r.kernel) for r in rows if r.kind == "paths"}
    decided = {(r.code, r.kernel) for r in rows if r.kind == "secretbranch"}
    kinds = set()
    kinds |= {"leaks"} if several else set()
    kinds |= {"addresses vary"} if any(r.kind == "addresses" for r in rows) else set()
    kinds |= {ROW_CELLS[r.kind] for r in rows if r.kind in ROW_CELLS}
    kinds |= {"wrong"} if any(r.kind == "wrong" for r in rows) else set()
    branch = ("one-path branch, independent of the arguments" if flow else "one-path branch") if watched else "branch"
    kinds |= {branch} if any(r.kind == "branches" and (r.code, r.kernel) not in several | decided for r in rows) \
        else set()
    return kinds


def described(rows, code, tries=(), watched=True):
    """One build's findings in one kind of code (body or inlined), as the lists show them; tries: the
    passes that try a choice of their tuples, and those this build compared at every tuple natively;
    watched: whether a witness watched the build, so that a branch without paths runs one."""
    key = rows[0].key if rows else None
    # a native comparison of every tuple is kernel_code's, of the bodies out of line
    native = {t.name: t for t in tries if t.key is not None and t.key == key and code == "body"}
    chosen = {t.name: t for t in tries if t.key is None and not t.every and t.name not in native}
    numbered = {t.name for t in tries if t.key is None}
    shown = {}
    for r in rows:
        if r.code == code:
            shown.setdefault(r.kernel, {})[r.kind] = r.what
    items = []
    for kernel, found in shown.items():
        said = [f"`{kernel}`"] + [f"`{m}`" for m in found.get("branches", "").split(",") if m]
        by_number = tables.pass_of(kernel, numbered) is not None
        parts = [tables.Paths(found["paths"]).described(numbered=by_number) if "paths" in found
                 else ("1 path" if watched else "its paths not watched") if "branches" in found else None,
                 "addresses in " + tables.Paths(found["addresses"]).described("sequence", by_number)
                 if "addresses" in found else None,
                 "branches on a secret in " + quoted(found["secretbranch"]) if "secretbranch" in found else None,
                 "addresses from a secret in " + quoted(found["secretaddress"]) if "secretaddress" in found else None,
                 "variable time in " + quoted(found["vartime"]) if "vartime" in found else None,
                 "; ".join(f"variable time on {cores} in {quoted(','.join(names))}"
                           for cores, names in on_cores(rows[0].target, found["cores"]).items())
                 if "cores" in found else None,
                 "unwatched access in " + quoted(found["access"]) if "access" in found else None,
                 "predicated " + quoted(found["predicated"]) if "predicated" in found else None,
                 "calls code not read: " + quoted(found["unread"]) if "unread" in found else None,
                 "in code no call reached: " + quoted(found["unreached"]) if "unreached" in found else None,
                 tables.Wrong.parse(found["wrong"]).described(among(kernel, chosen, native)) if "wrong" in found
                 else None]
        items.append(" ".join(said) + f" ({'; '.join(p for p in parts if p)})")
    return tuple(items)


def quoted(what):
    """A row's names, each in backticks: "`idivl` `__udivdi3*2`"."""
    return " ".join(f"`{m}`" for m in what.split(","))


@functools.cache
def rules_of(target):
    """The scan's rules of a target's ISA, as its scan spells and names instructions."""
    return branch_scan.Scan(tables.matrix().target(target).isa, False).rules


def on_cores(target, what):
    """The names of a cores row of a target, by the cores that variable_time.txt names for each:
    {cores: [name]}."""
    rules = rules_of(target)
    grouped = {}
    for name in what.split(","):
        _, base = rules.spelled(Instruction(0, name.split("@")[0].split("*")[0], ""))
        form = rules.variable_on_cores(base)
        grouped.setdefault(rules.on_cores[form][0] if form else "the cores that variable_time.txt once named",
                           []).append(name)
    return grouped


def among(kernel, chosen, native):
    """Of which tuples a wrong row of a kernel counts: "the 65,536 chosen" where its pass tries a choice,
    "its 4,294,967,296" where its build compared every one natively, else None (every one of its range)."""
    if name := tables.pass_of(kernel, native):
        return f"its {native[name].domain:,}"
    name = tables.pass_of(kernel, chosen)
    return f"the {chosen[name].count:,} chosen" if name else None


def build_name(key):
    """A build as the grids name it: "x86-64 `-flto` g++ 12 -O3"."""
    flags = "" if key.flags == "-" else f" `{key.flags.replace(',', ' ')}`"
    return f"{key.target}{flags} {compiler_name(key.compiler)} {key.level}{'' if key.mends == 'on' else ', bare'}"


def render(mends, found, failing, ran=None, tries=()):
    """One grid's lines and its findings' lines: of the rows found and the compilers' failures, for
    every cell of the matrix (a README's), or for the builds that ran, {key: verdict.Judged}; tries, the
    passes that try a choice of their tuples and the builds that compared every one, which the list of
    the grid of the kernels as shipped ends with."""
    m = tables.matrix()
    found = [r for r in found if r.mends == mends]
    rows = [(t, "-") for t in m.targets if mends == "on" or any(m.has_mends(t.name, c) for c in m.compilers)]
    if ran is not None:
        rows = [(t, flags) for t, flags in rows if any(k.target == t.name and k.mends == mends for k in ran)]
    for target, flags in [(m.target(r.target), r.flags) for r in found] + \
            [(m.target(k.target), k.flags) for k in ran or () if k.mends == mends]:
        if (target, flags) not in rows and target is not None:
            at = [n for n, (t, _) in enumerate(rows) if t == target]
            rows.insert(at[-1] + 1 if at else len(rows), (target, flags))
    table = [f"| {HEADS[mends]} | " + " | ".join(compiler_name(c) for c in m.compilers) + " |",
             "|---" * (len(m.compilers) + 1) + "|"]
    lines = []
    for target, flags in rows:
        name = target.name if flags == "-" else f"{target.name} `{flags.replace(',', ' ')}`"
        cells = []
        for c in m.compilers:
            if not target.built_by(c) or (mends == "off" and not m.has_mends(target.name, c)):
                cells.append("-")
                continue
            key = functools.partial(tables.Key, target.name, flags, c)
            every = m.levels_of(c)
            if ran is not None:
                every = [level for level in every if key(level, mends) in ran]
                if not every:
                    cells.append("not run")
                    continue
            elif flags != "-":
                # A README's grid knows a build of other flags (-flto: the full configurations at Release)
                # by its rows alone: it says nothing of the levels that no row names.
                every = [level for level in every if any(r.key == key(level, mends) for r in found)]
                if not every:
                    cells.append("no row")
                    continue
            # Per level, its kinds of result: the compiler's failure, a build that broke or timed out,
            # else its findings', and of a build that no witness watched, that too.
            of_level = {level: [r for r in found if r.key == key(level, mends)] for level in every}
            kinds, why = {}, {}
            for level in every:
                judged = ran.get(key(level, mends)) if ran is not None else None
                ended = judged.ending if judged else None
                if failing.get(key(level, mends)) and ran is None or ended == "compiler":
                    kinds[level] = {"compiler fails"}
                elif ended in ("broken", "timed-out"):
                    kinds[level] = {UNRUN[ended]}
                else:
                    # the data-flow witness: as targets.txt says for a README's grid, as the build ran for a matrix's
                    flowed = judged.flowed if judged else ran is None and m.flow_of(target.name) is not None
                    kinds[level] = kinds_of(of_level[level], ended != "unwatched", flowed) | \
                        ({"not watched"} if ended == "unwatched" else set())
                if ended in ("broken", "timed-out", "unwatched"):
                    said = f"{UNRUN[ended]}: {judged.why[0]}" if judged.why else "the build or its run broke, as its log says"
                    why[level] = said + ("; accepted (--accept-unwatched)" if judged.accepted else "")
            parts = []
            for kind in CELL_KINDS:
                levels = [level for level in every if kind in kinds[level]]
                if levels:
                    said = f"{kind} at {' '.join(levels)}"
                    parts.append(f"**{said}**" if kind in BOLD else said)
            clean = [level for level in every if not kinds[level]]
            if len(every) < len(m.levels_of(c)) and clean:
                parts.append(f"none at {' '.join(clean)}")
            cells.append(", ".join(parts) or every_level(every))
            # The list: per kind of code, the levels with the same findings in one line; then the levels
            # whose compiler fails, and those that broke.
            for code in ("body", "inlined"):
                groups = {}
                for level in every:
                    watched = ran is None or ran.get(key(level, mends)) is None or ran[key(level, mends)].ending != "unwatched"
                    if shown := described(of_level[level], code, tries, watched):
                        groups.setdefault(shown, []).append(level)
                for kernels, alike in groups.items():
                    inlined = ", inlined in a loop" if code == "inlined" else ""
                    lines.append(f"- {name}, {compiler_name(c)}, {' '.join(alike)}{inlined}: {', '.join(kernels)}.")
            groups = {}
            for level in every:
                if "compiler fails" in kinds[level]:
                    groups.setdefault(f"the compiler fails: `{failing.get(key(level, mends), '')}`", []).append(level)
                elif level in why:
                    groups.setdefault(why[level], []).append(level)
            for said, alike in groups.items():
                lines.append(f"- {name}, {compiler_name(c)}, {' '.join(alike)}: {said}.")
        table.append(f"| {name} | " + " | ".join(cells) + " |")
    # "every one" of the builds that compared every tuple and passed, of a matrix's; a README's, all
    chosen = [t for t in tries if t.key is None]
    passing = sorted((t for t in tries if t.key and (ran is None or (t.key in ran and not ran[t.key].fails))),
                     key=lambda t: m.order(t.key))
    if chosen and mends == "on":
        said = "; ".join(f"`{t.name}` {t.described([build_name(n.key) for n in passing if n.name == t.name])}"
                         for t in chosen)
        lines.append(f"- Tuples tried: {said}.")
    if mends == "on":
        lines.append(witnesses([t for t, _ in rows], m))
    return table, lines


def witnesses(targets, m):
    """The line that says which witnesses watch each target of a grid."""
    both = [t.name for t in dict.fromkeys(targets) if t.watched != "-" and m.flow_of(t.name)]
    paths = [t.name for t in dict.fromkeys(targets) if t.watched != "-" and not m.flow_of(t.name)]
    said = []
    if both:
        said.append(f"{', '.join(both)} by the path and the data-flow witness")
    if paths:
        said.append(f"{', '.join(paths)} by the path witness alone, so that a one-path branch there is \"not shown "
                    "to be independent of the arguments\"")
    return f"- Watched: {'; '.join(said) or 'by no witness'}."


def located(text, readme, table):
    """Where a grid begins in a README's lines, or the problem that it is not there once."""
    copies = sum(table[0] == line for line in text)
    if copies != 1:
        return None, f"readme_findings: error: {readme} has {copies} grids that begin with: {table[0]}"
    return text.index(table[0]), None


def listed(text, start):
    """Where the list after a grid begins and ends: (first, end) of its lines."""
    first = start
    while first < len(text) and text[first].strip():
        first += 1
    while first < len(text) and not text[first].strip():
        first += 1
    end = first
    while end < len(text) and text[end].startswith("- "):
        end += 1
    return first, end


def check_grid(text, readme, table, lines):
    """The differences between one grid with its list of findings and what the README shows."""
    start, problem = located(text, readme, table)
    if problem:
        return [problem]
    problems = [f"readme_findings: error: grid row is: {got} but must be: {want}"
                for want, got in zip(table, text[start:start + len(table)]) if want != got]
    first, end = listed(text, start)
    shown_lines = text[first:end]
    # Each line the README shows, by the rendered line it begins with: one problem for each line that is
    # missing, out of its place or not rendered, not one for every line after it.
    shown = [next((want for want in lines if got.startswith(want)), got) for got in shown_lines]
    for tag, i1, i2, j1, j2 in difflib.SequenceMatcher(a=lines, b=shown, autojunk=False).get_opcodes():
        if tag != "equal":
            problems += [f"readme_findings: error: the list lacks, in this place: {want}" for want in lines[i1:i2]]
            problems += [f"readme_findings: error: no row of {tables.FINDINGS_NAME} says, in this place: {got}"
                         for got in shown_lines[j1:j2]]
    return problems


def updated(text, readme, table, lines):
    """The README's lines with one grid and its list as rendered, each line of the list keeping the reason
    that followed it, where the README had the same line before."""
    start, problem = located(text, readme, table)
    if problem:
        tables.fail(problem)
    first, end = listed(text, start)
    reasons = {}
    for old in text[first:end]:
        for line in lines:
            if old.startswith(line):
                reasons.setdefault(line, old[len(line):])
    grid_end = start
    while grid_end < len(text) and text[grid_end].startswith("|"):
        grid_end += 1
    body = [line + reasons.get(line, "") for line in lines]
    after = text[end:]
    if body and first == end:  # a list where there was none, a paragraph apart from what follows
        after = [""] + after
    elif not body and first < end and after and not after[0].strip():
        after = after[1:]
    return text[:start] + table + text[grid_end:first] + body + after


def grids(found, failing, ran=None, tries=()):
    """Both grids, each with its list of findings, as one text; with ran, those that have a build."""
    text = []
    for mends in HEADS:
        table, lines = render(mends, found, failing, ran, tries)
        if ran is None or len(table) > 2:
            text += table + [""] + lines + [""]
    return "\n".join(text)


def has_grids(text):
    """Whether a README's lines hold the heads of both grids."""
    return all(any(line.startswith(f"| {head} | ") for line in text) for head in HEADS.values())


def readme_of(folder):
    return ROOT / "README.md" if folder == tables.CHECKER_SET else folder / "README.md"


def update(folder):
    """Writes the set's grids into its README."""
    readme = readme_of(folder)
    found, failing = tables.findings(folder / tables.FINDINGS_NAME), tables.failures(folder / tables.FAILURES_NAME)
    tries = tables.tuples(folder / tables.TUPLES_NAME)
    text = readme.read_text().splitlines()
    for mends in HEADS:
        text = updated(text, readme, *render(mends, found, failing, tries=tries))
    readme.write_text("\n".join(text) + "\n")
    return readme


def main(argv):
    folder = tables.CHECKER_SET
    if argv[1:2] == ["--kernels"] and len(argv) > 2:
        folder, argv = Path(argv[2]).resolve(), argv[:1] + argv[3:]
    found = tables.findings(folder / tables.FINDINGS_NAME)
    failing = tables.failures(folder / tables.FAILURES_NAME)
    tries = tables.tuples(folder / tables.TUPLES_NAME)
    if argv[1:] == ["--print"]:
        print(grids(found, failing, tries=tries))
        return 0
    if argv[1:] == ["--update"]:
        print(f"readme_findings: {update(folder)} shows what {folder / tables.FINDINGS_NAME} lists")
        return 0
    readme = Path(argv[1]) if len(argv) > 1 else readme_of(folder)
    text = readme.read_text().splitlines()
    problems = [p for mends in HEADS for p in check_grid(text, readme, *render(mends, found, failing, tries=tries))]
    print("\n".join(problems) or f"readme_findings: {readme} shows what {folder / tables.FINDINGS_NAME} lists")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
