#!/usr/bin/env python3
"""The README's table of targets and compilers says what tests/findings.txt says, and nothing else.

    readme_findings.py [README.md]     fails, with one line per difference, when they differ
    readme_findings.py --print         prints the table and the list of findings, as the README has them

For each target of tests/targets.txt (and each set of machine flags that a finding names) the table
has a row, and for each compiler a column: "all five" when every level is branch-free, else the levels
that are not. Below it, one line per target, compiler and set of levels with the same findings names
the kernels and instructions; the README may go on after that, on the same line, with the reason.
"""
import sys
from pathlib import Path

import tables

ROOT = Path(__file__).resolve().parent.parent


def compiler_name(compiler):
    family, version = compiler.split("-")
    return f"{'g++' if family == 'gcc' else 'clang++'} {version}"


def render():
    """The table's lines and the findings' lines, as the README must have them."""
    m = tables.matrix()
    found = tables.findings()
    rows = [(t, "-") for t in m.targets]
    for f in found:
        target = next(t for t in m.targets if t.name == f.target)
        if (target, f.flags) not in rows:
            rows.insert(rows.index((target, "-")) + 1, (target, f.flags))
    table = ["| target | " + " | ".join(compiler_name(c) for c in m.compilers) + " |",
             "|---" * (len(m.compilers) + 1) + "|"]
    lines = []
    for target, flags in rows:
        name = target.name if flags == "-" else f"{target.name} `{flags.replace(',', ' ')}`"
        cells = []
        for c in m.compilers:
            if not m.builds(target, c):
                cells.append("-")
                continue
            # Per level, the findings; then the levels with the same findings, in one line.
            per_level = {}
            for level in m.levels:
                kernels = {}
                for f in found:
                    if f.build() == (target.name, flags, c, level):
                        kernels.setdefault(f.kernel, []).append(f"`{f.instruction}`")
                per_level[level] = tuple(f"`{k}` " + " ".join(i) for k, i in kernels.items())
            bad = [level for level in m.levels if per_level[level]]
            cells.append("all five" if not bad else "**" + " ".join(bad) + "**")
            groups = {}
            for level in bad:
                groups.setdefault(per_level[level], []).append(level)
            for kernels, levels in groups.items():
                lines.append(f"- {name}, {compiler_name(c)}, {' '.join(levels)}: {', '.join(kernels)}.")
        table.append(f"| {name} | " + " | ".join(cells) + " |")
    return table, lines


def check(readme):
    table, lines = render()
    text = readme.read_text().splitlines()
    problems = []
    if table[0] not in text:
        return [f"readme_findings: {readme} has no table that begins with: {table[0]}"]
    start = text.index(table[0])
    shown = text[start:start + len(table)]
    for want, got in zip(table, shown):
        if want != got:
            problems.append(f"readme_findings: table row is: {got}\n                 must be:      {want}")
    # The findings' lines, the list after the table: each begins with one, in order, and no other follows.
    after = text[start + len(table):]
    while after and not after[0].strip():
        after = after[1:]
    listed = []
    for line in after:
        if not line.startswith("- "):
            break
        listed.append(line)
    for i, want in enumerate(lines):
        got = listed[i] if i < len(listed) else "(nothing)"
        if not got.startswith(want):
            problems.append(f"readme_findings: finding line is: {got}\n                 must begin:      {want}")
    for extra in listed[len(lines):]:
        problems.append(f"readme_findings: no row of tests/findings.txt says: {extra}")
    return problems


if __name__ == "__main__":
    if sys.argv[1:] == ["--print"]:
        table, lines = render()
        print("\n".join(table + [""] + lines))
        sys.exit(0)
    problems = check(Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "README.md")
    print("\n".join(problems) or "readme_findings: the README shows what tests/findings.txt lists")
    sys.exit(1 if problems else 0)
