#!/usr/bin/env python3
"""satwarden-proof as `cmake --install` lays it out, run from a folder of its own on a copy of a kernel set
outside the source tree (tiny_library/src): its help, its cells, and one cell, whose builds go to
satwarden-proof-build/ of the current folder and whose grid and rows are the set's; nothing is written
beside the installed sources.

    installed.py <prefix> <folder>

Where the cell is skipped for want of its packages, the check exits 77, which ctest reports as skipped.
"""
import json
import shutil
import subprocess
import sys
from pathlib import Path

SET = Path(__file__).resolve().parent / "tiny_library" / "src"


def fail(line):
    sys.exit(f"installed: error: {line}")


def run(command, cwd):
    done = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def tree(prefix):
    """Every file under the prefix, with its size and time."""
    return {p: (p.stat().st_size, p.stat().st_mtime_ns) for p in prefix.rglob("*")}


def main():
    prefix, work = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    proof = prefix / "bin" / "satwarden-proof"
    shutil.rmtree(work, ignore_errors=True)
    elsewhere = work / "elsewhere"
    elsewhere.mkdir(parents=True)
    shutil.copytree(SET, work / "tiny")
    before = tree(prefix)

    status, said = run([proof, "--help"], elsewhere)
    if status != 0 or not said.startswith("usage: satwarden-proof") or "satwarden-proof --cells" not in said:
        fail(f"satwarden-proof --help: status {status}, and no usage of satwarden-proof:\n{said}")
    status, said = run([proof, "--cells", "x86-64", "gcc-12"], elsewhere)
    levels = ["-O1", "-O2", "-O3", "-Os", "-Oz", "-Og"]  # -O0 is left to the full configurations
    if status != 0 or said.splitlines() != [f"x86-64 gcc-12 {level}" for level in levels]:
        fail(f"satwarden-proof --cells x86-64 gcc-12: status {status}, not a cell of each level but -O0:\n{said}")
    status, said = run([proof, "--cells", "--json", "--full", "x86-64", "i686"], elsewhere)
    cells = json.loads(said)["include"] if status == 0 else None
    if [c["cell"] for c in cells or []] != ["--full x86-64", "--full i686"]:
        fail(f"satwarden-proof --cells --json --full x86-64 i686: status {status}, not the two targets' cells:\n{said}")

    status, said = run([proof, "../tiny", "x86-64", "gcc-12", "-O2", "--found"], elsewhere)
    if status == 77:
        print(said)
        sys.exit(77)
    rows = elsewhere / "satwarden-proof-build" / "sets" / "tiny" / "matrix" / "x86-64-gcc-12-o2.rows"
    if status != 0 or not rows.exists():
        fail(f"satwarden-proof ../tiny x86-64 gcc-12 -O2: status {status}, or no {rows}:\n{said}")
    listed = [line for line in (SET / "findings.txt").read_text().splitlines() if line.startswith("x86-64 ")
              and line.split()[3] == "-O2"]
    shown = {" ".join(line.split()) for line in said.splitlines()}
    missing = [line for line in listed if " ".join(line.split()) not in shown]
    if not listed or missing or "| x86-64 |" not in said:
        fail(f"satwarden-proof ../tiny x86-64 gcc-12 -O2 shows no grid of x86-64, or not the rows {missing}:\n{said}")
    after = tree(prefix)
    if after != before:
        changed = sorted(str(p) for p in set(before) ^ set(after) | {p for p in before if after.get(p) != before[p]})
        fail(f"satwarden-proof wrote beside its installed sources: {' '.join(changed[:5])}")
    print(f"installed: satwarden-proof ran a cell of a set from {elsewhere}, with its rows there")


if __name__ == "__main__":
    main()
