#!/usr/bin/env python3
"""The README's grids of targets and compilers say what kernels/findings.txt says, and nothing else.

    readme_findings.py [README.md]     fails, with one line per difference, when they differ
    readme_findings.py --print         prints the grids and their lists of findings, as the README has them

Two grids: the kernels as shipped, with their mends, for every target of proof/targets.txt (and each
set of machine flags that a finding names); then the bare formulas, for the targets and compilers in
whose code a mend compiles to something. Each has a column per compiler, and a cell says "all seven"
(for the seven levels listed, "all six" for a compiler that lacks one) when every level of its
compiler is branch-free, else the levels that are not, then the levels at which the compiler itself
fails (kernels/failures.txt). Below each grid, one line per target, compiler and set of levels with the
same findings names the kernels, the instructions their scan finds and the paths they run (and their
inlined loops' paths), or what the compiler says as it fails; the README may go on after that, on the
same line, with the reason.
"""
import difflib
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
    """Paths as path_witness.py prints them: "2 paths: 0..255, 256..32767"."""
    count = paths.count(",") + 1
    return f"{count} path{'' if count == 1 else 's'}: {paths.replace(',', ', ')}"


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


def render(mends):
    """One grid's lines and its findings' lines, as the README must have them."""
    m = tables.matrix()
    found = [f for f in tables.findings() if f.mends == mends]
    failing = tables.failures()
    rows = [(t, "-") for t in m.targets if mends == "on" or any(m.has_mends(t.name, c) for c in m.compilers)]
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
            # Per level and kind of code, the findings: each body with its instructions and the paths it
            # runs, each loop with its paths. Then the levels with the same findings, in one line a kind.
            # The levels whose compiler fails, then the others' findings.
            says = {level: failing.get(tables.Key(target.name, flags, c, level, mends)) for level in m.levels_of(c)}
            fails = [level for level, said in says.items() if said]
            levels = [level for level in m.levels_of(c) if level not in fails]
            per_level = {(level, code): findings_of(found, tables.Key(target.name, flags, c, level, mends), code)
                         for level in levels for code in ("body", "inlined")}
            bad = [level for level in levels if per_level[level, "body"] or per_level[level, "inlined"]]
            cells.append((every_level(levels) if not bad else "**" + " ".join(bad) + "**")
                         + (f", no build at {' '.join(fails)}" if fails else ""))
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
            problems += [f"readme_findings: error: no row of kernels/findings.txt says, in this place: {got}"
                         for got in listed[j1:j2]]
    return problems


if __name__ == "__main__":
    if sys.argv[1:] == ["--print"]:
        for mends in HEADS:
            table, lines = render(mends)
            print("\n".join(table + [""] + lines + [""]))
        sys.exit(0)
    readme = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "README.md"
    text = readme.read_text().splitlines()
    problems = [p for mends in HEADS for p in check_grid(text, readme, *render(mends))]
    print("\n".join(problems) or "readme_findings: the README shows what kernels/findings.txt lists")
    sys.exit(1 if problems else 0)
