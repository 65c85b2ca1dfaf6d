#!/usr/bin/env python3
"""A README's grids of targets and compilers say what its kernel set's findings.txt says, and nothing else.

    readme_findings.py [--kernels <folder>] [README.md]   fails, with one line per difference, when they
                                                          differ
    readme_findings.py [--kernels <folder>] --print       prints the grids and their lists of findings, as
                                                          the README has them

The kernel set is kernels/, the checker's, whose grids are the project's README.md, unless --kernels
names another, whose README.md is in its folder.

Two grids: the kernels as shipped, with their mends, for every target of proof/targets.txt (and each
set of machine flags that a finding names); then the bare formulas, for the targets and compilers in
whose code a mend compiles to something. Each has a column per compiler, and a cell says "all seven"
(for the seven levels listed, "all six" for a compiler that lacks one) when every level of its
compiler is branch-free, else the levels that are not, then the levels at which the compiler itself
fails (the set's failures.txt). Below each grid, one line per target, compiler and set of levels with the
same findings names the kernels, the instructions their scan finds and the paths they run (and their
inlined loops' paths), or what the compiler says as it fails; the README may go on after that, on the
same line, with the reason. matrix.py renders the grids of the builds it ran in the same form, where a
cell names the levels that ran when they are not all of its compiler's.
"""
import difflib
import functools
import sys
from pathlib import Path

import tables

ROOT = Path(__file__).resolve().parent.parent
NUMBERS = "no one two three four five six seven eight nine ten".split()
HEADS = {"on": "target", "off": "target, bare formulas"}  # the first column of each grid


def compiler_name(compiler):
    family, version = compiler.split("-")
    return f"{'g++' if family == 'gcc' else 'clang++'} {version}"


def describe(paths):
    """Paths as path_witness.py prints them: "2 paths: 0..255, 256..32767"; a path of more than a few
    runs of values by how many values and runs it has (findings.txt lists them all)."""
    shown = []
    for path in paths.split(","):
        runs = [tuple(map(int, r.split(".."))) for r in path.split("+")]
        values = sum(last - first + 1 for first, last in runs)
        shown.append(path if len(runs) <= 4 else f"{values} values in {len(runs)} runs")
    return f"{len(shown)} path{'' if len(shown) == 1 else 's'}: {', '.join(shown)}"


def every_level(levels):
    """What a cell says when every level of its compiler is branch-free: "all seven" for seven levels."""
    return f"all {NUMBERS[len(levels)] if len(levels) < len(NUMBERS) else len(levels)}"


def findings_of(found, key, code):
    """One build's findings in one kind of code (body or inlined), as the README shows them."""
    shown = {}
    for f in found:
        if f.key == key and f.code == code:
            shown.setdefault((f.kernel, f.paths), []).append(f" `{f.instruction}`" if code == "body" else "")
    return tuple(f"`{kernel}`" + "".join(i) + f" ({describe(paths)})" for (kernel, paths), i in shown.items())


def render(mends, found, failing, ran=None):
    """One grid's lines and its findings' lines: of the rows found and the compilers' failures, for
    every cell of the matrix (a README's), or for the builds that ran, {key: passed}."""
    m = tables.matrix()
    found = [f for f in found if f.mends == mends]
    rows = [(t, "-") for t in m.targets if mends == "on" or any(m.has_mends(t.name, c) for c in m.compilers)]
    if ran is not None:
        rows = [(t, flags) for t, flags in rows if any(k.target == t.name and k.mends == mends for k in ran)]
    for f in found:
        target = m.target(f.target)
        if (target, f.flags) not in rows:
            rows.insert(rows.index((target, "-")) + 1, (target, f.flags))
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
            # Per level and kind of code, the findings: each body with its instructions and the paths it
            # runs, each loop with its paths. Then the levels with the same findings, in one line a kind.
            # The levels whose compiler fails, then the others' findings.
            says = {level: failing.get(key(level, mends)) for level in every}
            fails = [level for level, said in says.items() if said]
            levels = [level for level in every if level not in fails]
            per_level = {(level, code): findings_of(found, key(level, mends), code)
                         for level in levels for code in ("body", "inlined")}
            bad = [level for level in levels if per_level[level, "body"] or per_level[level, "inlined"]]
            # A build that failed with no finding failed for another reason: it proves nothing.
            broken = [level for level in levels if ran is not None and not ran[key(level, mends)] and level not in bad]
            clean = [level for level in levels if level not in bad and level not in broken]
            if bad:
                said = "**" + " ".join(bad) + "**"
            elif len(every) == len(m.levels_of(c)) and not broken:
                said = every_level(levels)
            else:
                said = f"none at {' '.join(clean)}" if clean else ""
            said += f", failed at {' '.join(broken)}" if broken else ""
            cells.append(said.lstrip(", ") + (f", no build at {' '.join(fails)}" if fails else ""))
            for code in ("body", "inlined", "compiler"):
                groups = {}
                for level in fails if code == "compiler" else levels:
                    shown = (f"the compiler fails: `{says[level]}`",) if code == "compiler" else per_level[level, code]
                    if shown:
                        groups.setdefault(shown, []).append(level)
                for kernels, alike in groups.items():
                    inlined = ", inlined in a loop" if code == "inlined" else ""
                    lines.append(f"- {name}, {compiler_name(c)}, {' '.join(alike)}{inlined}: {', '.join(kernels)}.")
        table.append(f"| {name} | " + " | ".join(cells) + " |")
    return table, lines


def check_grid(text, readme, table, lines):
    """The differences between one grid with its list of findings and what the README shows."""
    if table[0] not in text:
        return [f"readme_findings: error: {readme} has no grid that begins with: {table[0]}"]
    copies = sum(table[0] in line for line in text)
    if copies > 1:
        return [f"readme_findings: error: {readme} has {copies} grids that begin with: {table[0]}"]
    start = text.index(table[0])
    problems = [f"readme_findings: error: grid row is: {got} but must be: {want}"
                for want, got in zip(table, text[start:start + len(table)]) if want != got]
    # The findings' lines, the list after the grid: each begins with one, in order, and no other follows.
    after = text[start + len(table):]
    while after and not after[0].strip():
        after = after[1:]
    listed = []
    for line in after:
        if not line.startswith("- "):
            break
        listed.append(line)
    # Each line the README shows, by the rendered line it begins with: one problem for each line that is
    # missing, out of its place or not rendered, not one for every line after it.
    shown = [next((want for want in lines if got.startswith(want)), got) for got in listed]
    for tag, i1, i2, j1, j2 in difflib.SequenceMatcher(a=lines, b=shown, autojunk=False).get_opcodes():
        if tag != "equal":
            problems += [f"readme_findings: error: the list lacks, in this place: {want}" for want in lines[i1:i2]]
            problems += [f"readme_findings: error: no row of {tables.FINDINGS_NAME} says, in this place: {got}"
                         for got in listed[j1:j2]]
    return problems


def grids(found, failing, ran=None):
    """Both grids, each with its list of findings, as one text; with ran, those that have a build."""
    text = []
    for mends in HEADS:
        table, lines = render(mends, found, failing, ran)
        if ran is None or len(table) > 2:
            text += table + [""] + lines + [""]
    return "\n".join(text)


def main(argv):
    folder = tables.CHECKER_SET
    if argv[1:2] == ["--kernels"] and len(argv) > 2:
        folder, argv = Path(argv[2]).resolve(), argv[:1] + argv[3:]
    found = tables.findings(folder / tables.FINDINGS_NAME)
    failing = tables.failures(folder / tables.FAILURES_NAME)
    if argv[1:] == ["--print"]:
        print(grids(found, failing))
        return 0
    readme = Path(argv[1]) if len(argv) > 1 else ROOT / "README.md" if folder == tables.CHECKER_SET else folder / "README.md"
    text = readme.read_text().splitlines()
    problems = [p for mends in HEADS for p in check_grid(text, readme, *render(mends, found, failing))]
    print("\n".join(problems) or f"readme_findings: {readme} shows what {folder / tables.FINDINGS_NAME} lists")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
