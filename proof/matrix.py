#!/usr/bin/env python3
"""Builds and tests satwarden for the targets, compilers and levels of proof/targets.txt.

    matrix.py [target [compiler [level]]]   the kernel matrix, or the part of it named: each cell builds
                                            the program and kernel_code with its compiler at its level,
                                            runs them against the golden report and the references, and
                                            scans and watches the kernels' code against
                                            kernels/findings.txt; where a mend of the build compiles to
                                            something, also with the bare formulas; kernel_loops too, at
                                            -O2, with the compilers of no full configuration and with the
                                            bare formulas
    matrix.py --full [target...]            every test, at Debug and at Release, with the full compilers
    matrix.py --found [--full] [...]        the builds named, then the rows of kernels/findings.txt that
                                            their witnesses make
    matrix.py --packages [--full] [...]     the Debian packages that the builds named need (the one
                                            list of them: .ci/run installs what this prints)
    matrix.py --kernels <folder> [...]      the same builds of another kernel set (kernel_set.hpp), against
                                            its own tables, into build/sets/<folder's name>/
    matrix.py [--kernels <folder>] --merge <rows>...
                                            no build: the grids of the rows files named, which builds here
                                            or elsewhere wrote, merged

Each build leaves its rows beside its log (<build>.rows): a line "ran <its key> passed" (or "failed"),
then every row of findings.txt that its witnesses printed, whether the set's table lists it or not.
After the builds, the matrix prints the grids of the rows they left, in the README's form, each cell
naming the levels that ran when not all of its compiler's did; with --found, the rows too. Cells are
independent: builds on other machines (a CI system's job matrix, GNU parallel over ssh) each leave
their own rows files, and --merge joins them into one grid.

Each build goes through the target's preset, into build/matrix/ or build/full/, with its log beside it.
A build whose packages this machine lacks is skipped and named; with CI=true skipping fails the run.
Builds run side by side, one per core (-j N to choose). The cells share what their path witnesses
watched (build/matrix/carried/, emptied first): a cell whose bodies are byte for byte those of one
watched before carries their paths, and is not watched again.
"""
import argparse
import concurrent.futures
import functools
import os
import re
import shutil
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path

import readme_findings
import tables

ROOT = Path(__file__).resolve().parent.parent
# The Debian packages that builds need: every one, then by what runs its programs, its ISA and what a
# full configuration adds; packages() adds its compiler's.
EVERY_BUILD = ["cmake", "ninja-build", "python3", "python3-pyflakes", "binutils"]
# The packages of what runs a target's programs, for their tests and for the path witness
# (proof/targets.txt): qemu-user's emulators with the C++ compiler that builds the witness's plugin for
# them (proof/qemu_blocks.cpp), wine's loader (which qemu-i386 runs for the witness), Node.js, wabt's
# wasm-interp
RUNNER_PACKAGES = {"qemu": ["qemu-user", "g++"], "wine": ["wine", "wine32:i386", "wine32-preloader:i386"],
                   "node": ["nodejs"], "wasm-interp": ["wabt"]}
WASI_PACKAGES = ["wasi-libc", "libc++-14-dev-wasm32", "libc++abi-14-dev-wasm32"]
# The x86-64 Release builds make the .deb, which Debian's tools check, with its man page; the presets
# build with Debian's default g++. Every other full configuration builds GoogleTest from its source.
FULL_X86_64_PACKAGES = ["g++", "libgtest-dev", "libbenchmark-dev", "lintian", "mandoc", "man-db"]
FULL_PACKAGES = ["googletest"]
# The level at which a cell builds and watches kernel_loops too, with the compilers that no full
# configuration has (the full configurations watch theirs at -O3), and with the bare formulas.
LOOPS_LEVEL = "-O2"
# What watches the programs whose loops only the full configurations watch: a trace of every
# WebAssembly instruction of kernel_loops takes a minute, as long as all the rest of a cell.
LOOPS_IN_FULL_ONLY = ("wasm-interp",)
# What runs the slowest builds, which start first, so that none is left to run alone at the end.
SLOWEST = ("node", "wine")
# The tests that do not depend on how the code is compiled, which the full configurations run: the
# program with arguments and installed, the scan of a kernel that is not there, and what the witness
# carries from cell to cell.
CELLS_LEAVE_OUT = "program_report_with_args|program_report_installed|install|branch_scan_misses_no_kernel|" \
    "carried_paths_need_the_same_bytes"


@dataclass
class Build:
    target: tables.Target
    compiler: str  # as proof/targets.txt names it: gcc-12, clang-15
    level: str  # a cell's level of the matrix (its build type Matrix's flags); "" for a full configuration
    mends: str = "on"  # "off": the bare formulas
    kernels: Path = tables.CHECKER_SET  # the kernel set's folder
    build_type: str = "Matrix"  # a full configuration's: Debug or Release

    @property
    def base(self):
        """Where the builds of its kernel set go: build/, or for a set not the checker's build/sets/<name>/."""
        return ROOT / "build" if self.kernels == tables.CHECKER_SET else ROOT / "build" / "sets" / self.kernels.name

    @property
    def full(self):
        return self.build_type != "Matrix"

    @property
    def bare(self):
        return "-bare" if self.mends == "off" else ""

    @property
    def name(self):
        return f"{self.target.name}-{self.compiler}-{(self.level or self.build_type).lstrip('-').lower()}{self.bare}"

    @property
    def directory(self):
        if self.full:
            return self.base / "full" / self.name
        return self.base / "matrix" / f"{self.target.name}-{self.compiler}"

    @property
    def key(self):
        """The cell's key in the set's findings.txt and failures.txt."""
        return tables.Key(self.target.name, "-", self.compiler, self.level, self.mends)

    @property
    def log(self):
        return self.base / ("full" if self.full else "matrix") / f"{self.name}.log"

    @property
    def carried(self):
        """What the cells' path witnesses watched, which a cell whose bodies are byte for byte the same carries."""
        return self.base / "matrix" / "carried"


def cxx(target, compiler):
    """The compiler's command for the target, by Debian's names."""
    family, version = compiler.split("-")
    if family == "clang":
        return f"clang++-{version}"
    if target.triple == "i686-w64-mingw32":
        return "i686-w64-mingw32-g++-posix"  # Debian's one MinGW-w64 g++, of version 12
    if target.name == "x86-64":
        return f"g++-{version}"
    return f"{target.triple}-g++-{version}"


def packages(build):
    """The Debian packages that a build needs, beyond cmake, ninja and python3."""
    t, (family, version) = build.target, build.compiler.split("-")
    runners = {r.split("-")[0] if r.startswith("qemu-") else r for r in [t.runs, *t.watched.split("+")] if r != "-"}
    needed = EVERY_BUILD + [p for r in sorted(runners) for p in RUNNER_PACKAGES[r]]
    if family == "clang":
        # its linker, and its llvm-ar and llvm-ranlib, which archive its link-time code
        needed += [f"clang-{version}", f"lld-{version}", f"llvm-{version}"]
        if t.triple != "x86_64-linux-gnu" and t.isa != "wasm":
            # clang++ --target builds over the GNU cross toolchain's headers and libraries.
            needed += packages(Build(t, "gcc-12", build.level, build_type=build.build_type))
    elif t.triple == "i686-w64-mingw32":
        needed += ["g++-mingw-w64-i686"]
    elif t.name == "x86-64":
        needed += [f"g++-{version}"]
    else:
        needed += [f"g++-{version}-{t.triple}", f"g++-{t.triple}"]
    if t.isa == "wasm":
        needed += WASI_PACKAGES + [f"libclang-rt-{version}-dev-wasm32"]
    if build.full:
        needed += FULL_X86_64_PACKAGES if t.name == "x86-64" else FULL_PACKAGES
    return sorted(set(needed))


@functools.cache  # every build asks again for the same few packages
def installed(package):
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package], capture_output=True, text=True)
    return status.stdout.strip() == "install ok installed"


BUILD_STEP = 1  # of steps(): configure, build, test


def steps(build, jobs, fresh=True):
    """The commands that configure, build and test one build in its directory."""
    d = str(build.directory)
    # The wine prefix that every Windows build shares is made once, before them (main).
    output = ["--output-on-failure", "--fixture-exclude-setup", "wine"]
    made_once = "wine_prefix"
    configure = ["cmake", "--preset", build.target.name, "-B", d, "-G", "Ninja",
                 f"-DCMAKE_CXX_COMPILER={cxx(build.target, build.compiler)}", f"-DSATWARDEN_KERNELS={build.kernels}",
                 f"-DSATWARDEN_WINEPREFIX={ROOT / 'build' / 'wine-prefix'}"]
    # A kernel set other than the checker's builds and tests the proof's programs alone.
    checker = build.kernels == tables.CHECKER_SET
    if build.full:
        if not checker:
            return [configure + [f"-DCMAKE_BUILD_TYPE={build.build_type}", "-DSATWARDEN_UNIT_TESTS=OFF"],
                    ["cmake", "--build", d, "-j", str(jobs), "--target", "kernel_code", "kernel_loops"],
                    ["ctest", "--test-dir", d, *output, "-L", "proof", "-LE", "source", "-j", str(jobs)]]
        return [configure + [f"-DCMAKE_BUILD_TYPE={build.build_type}"],
                ["cmake", "--build", d, "-j", str(jobs)],
                ["ctest", "--test-dir", d, *output, "-E", f"^{made_once}$", "-j", str(jobs)]]
    # A build type of the matrix's own, whose flags are the level alone; no GoogleTest. The cells of a
    # target and compiler share one directory, the bare formulas' too: each reconfigures it at its level
    # and rebuilds it all, and each finds there what the cells before it watched.
    # Each compiler's loops are watched at one level at least, the bare formulas' too, as a codec that
    # copies them would build them.
    if not fresh:
        configure = ["cmake", "-B", d]
    watch_loops = build.level == LOOPS_LEVEL and (build.bare or build.compiler not in tables.matrix().full) and \
        build.target.watched not in LOOPS_IN_FULL_ONLY
    loops = "ON" if watch_loops else "OFF"
    programs = (["satwarden"] if checker else []) + ["kernel_code"] + (["kernel_loops"] if watch_loops else [])
    return [configure + ["-DCMAKE_BUILD_TYPE=Matrix", f"-DCMAKE_CXX_FLAGS_MATRIX={build.level}",
                         "-DSATWARDEN_UNIT_TESTS=OFF", f"-DSATWARDEN_KERNEL_LOOPS={loops}",
                         f"-DSATWARDEN_BARE_FORMULAS={'ON' if build.bare else 'OFF'}",
                         "-DSATWARDEN_BUILD_BENCHMARKS=OFF", f"-DSATWARDEN_WITNESS_CARRY={build.carried}"],
            ["cmake", "--build", d, "-j", str(jobs), "--target", *programs],
            ["ctest", "--test-dir", d, *output, *([] if checker else ["-L", "proof"]), "-LE", "source",
             "-E", f"^({made_once}|{CELLS_LEAVE_OUT})$"]]


def run(group, jobs, failing):
    """Configures, builds and tests each build of a group in turn, and leaves its rows beside its log:
    (build, passed, log, seconds, what else to say). A cell whose compiler fails as the set's
    failures.txt lists (failing) passes untested."""
    results = []
    shutil.rmtree(group[0].directory, ignore_errors=True)
    for i, build in enumerate(group):
        log = build.log
        log.parent.mkdir(parents=True, exist_ok=True)
        start, ok, said = time.monotonic(), True, ""
        says = None if build.full else failing.get(build.key)
        with open(log, "w") as out:
            for n, step in enumerate(steps(build, jobs, fresh=i == 0)):
                out.write("+ " + " ".join(step) + "\n")
                out.flush()
                if subprocess.run(step, cwd=ROOT, stdout=out, stderr=subprocess.STDOUT,
                                  stdin=subprocess.DEVNULL).returncode != 0:
                    ok = n == BUILD_STEP and says is not None and says in log.read_text()
                    said = f": its compiler fails, as {tables.FAILURES_NAME} lists" if ok else ""
                    break
                if n == BUILD_STEP and says is not None:
                    ok = False
                    out.write(f"matrix: error: {tables.FAILURES_NAME} lists the compiler's failure "
                              f"\"{says}\", but it builds\n")
                    break
        write_rows(build, ok)
        results.append((build, ok, log, time.monotonic() - start, said))
    return results


def write_rows(build, passed):
    """A build's rows file: "ran <key> passed" (or "failed"), then the rows that its witnesses wrote
    (witnesses.py). The key is the one the build worked out for itself (build.cmake), or a cell's own
    where it has none."""
    key_file, rows_file = build.directory / "proof" / "build_key.txt", build.directory / "proof" / "findings.rows"
    key = key_file.read_text().split() if key_file.exists() else None if build.full else list(build.key)
    lines = [f"ran {' '.join(key)} {'passed' if passed else 'failed'}"] if key else []
    lines += rows_file.read_text().splitlines() if rows_file.exists() else []
    build.log.with_suffix(".rows").write_text("".join(line + "\n" for line in lines))
    for done in (key_file, rows_file):
        done.unlink(missing_ok=True)  # the next cell of its directory writes its own


def read_rows(paths):
    """What rows files say: {key: passed} for each build that ran, and the rows of findings."""
    ran, rows = {}, []
    for path in paths:
        for number, fields in tables.rows(path):
            if fields[0] == "ran" and len(fields) == len(tables.Key._fields) + 2:
                key = tables.Key(*fields[1:-1])
                ran[key] = ran.get(key, True) and fields[-1] == "passed"
            elif len(fields) == len(tables.Finding._fields):
                rows.append(tables.Finding(*fields))
            else:
                sys.exit(f"matrix: error: {path}:{number}: neither a build that ran nor a row of findings")
    return ran, list(dict.fromkeys(rows))


def report(paths, kernels, show_rows):
    """The grids of the rows files, and with show_rows the rows, in the order of proof/targets.txt."""
    m = tables.matrix()
    ran, rows = read_rows(paths)
    failing = tables.failures(kernels / tables.FAILURES_NAME)
    print(readme_findings.grids(rows, failing, ran), end="")
    if show_rows:
        order = {name: n for n, name in enumerate([t.name for t in m.targets] + m.compilers + m.levels)}
        print("\n".join(r.line() for r in sorted(rows, key=lambda r: [order.get(f, 0) for f in r.key])))


# The lines of a log that say why a build failed: every tool of the proof begins a line that fails with
# "<tool>: error:", as compilers do; then a failed test or step.
WHY = re.compile(r"error:|\(Failed\)|CMake Error|FAILED:")


def why(text, most=20):
    """The lines of a failed build's log that say why, the first few: a compiler's error, a failed step,
    and of each failed test, a scan's finding, a wrong result, its verdict."""
    lines = [line.strip() for line in text.splitlines() if WHY.search(line)]
    return lines[:most] + ([f"... and {len(lines) - most} more such lines"] if len(lines) > most else [])


def chosen(args, m):
    named = [t for t in m.targets if not args.names or t.name == args.names[0]]
    if args.names and not named:
        sys.exit(f"matrix: no target {args.names[0]} (one of: {' '.join(t.name for t in m.targets)})")
    if args.full:
        named = [t for t in m.targets if not args.names or t.name in args.names]
        return [Build(t, c, "", kernels=args.kernels, build_type=build_type) for t in named for c in m.full
                if t.built_by(c) for build_type in ("Debug", "Release")]
    compilers = args.names[1:2] or m.compilers
    # A cell that a full configuration builds at the same level (Debug, -O0) is left to it.
    return [Build(t, c, level, mends, args.kernels) for t in named for c in compilers if t.built_by(c)
            for mends in (("on", "off") if m.has_mends(t.name, c) else ("on",))
            for level in args.names[2:3] or m.levels_of(c)
            if not (level == "-O0" and mends == "on" and c in m.full and not args.names[2:3])]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("names", nargs="*")
    parser.add_argument("--full", action="store_true")
    parser.add_argument("--found", action="store_true")
    parser.add_argument("--packages", action="store_true")
    parser.add_argument("--kernels", type=lambda folder: Path(folder).resolve(), default=tables.CHECKER_SET)
    parser.add_argument("--merge", nargs="+", metavar="ROWS")
    parser.add_argument("-j", "--jobs", type=int, default=len(os.sched_getaffinity(0)))
    args, levels = parser.parse_known_args()
    if any(not re.fullmatch(r"-O\w*", level) for level in levels) or (levels and len(args.names) != 2):
        parser.error("a level follows a target and a compiler: matrix.py riscv64 clang-15 -O2")
    args.names += levels
    if args.merge:
        report(args.merge, args.kernels, args.found)
        return 0
    m = tables.matrix()
    todo = chosen(args, m)
    if args.packages:
        print(" ".join(sorted({p for b in todo for p in packages(b)})))
        return 0

    ci = os.environ.get("CI") == "true"
    skipped = [b for b in todo if not all(installed(p) for p in packages(b))]
    todo = [b for b in todo if b not in skipped]
    # A full configuration builds GoogleTest and runs many tests: half the cores each, two at a time.
    per_build = max(1, args.jobs // 2) if args.full else 1
    side_by_side = max(1, args.jobs // per_build)
    print(f"== {len(todo)} builds, {side_by_side} side by side", flush=True)
    failed, rows_files = [], []
    start = time.monotonic()
    if any(b.target.runs == "wine" for b in todo):
        # One prefix for every Windows build, made before they share it: wine returns before it has
        # finished making a new one, so it is made, waited for, and must then say nothing more.
        env = dict(os.environ, WINEPREFIX=str(ROOT / "build" / "wine-prefix"), WINEDEBUG="-all")
        (ROOT / "build").mkdir(exist_ok=True)
        for step in (["wineboot", "--init"], ["wineserver", "--wait"], ["wine", "cmd", "/c", "exit"]):
            made = subprocess.run(step, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True)
        if made.returncode != 0 or made.stderr:
            print(f"matrix: error: the wine prefix {env['WINEPREFIX']} is not ready: {made.stderr.strip()}")
            return 1
    if not args.full and todo:
        shutil.rmtree(todo[0].carried, ignore_errors=True)

    # The cells of one target and compiler run in turn, in one directory; full configurations alone.
    groups = {}
    for b in todo:
        groups.setdefault(b.name if b.full else b.directory, []).append(b)
    slowest_first = sorted(groups.values(), key=lambda g: g[0].target.runs not in SLOWEST)
    with concurrent.futures.ThreadPoolExecutor(side_by_side) as pool:
        failing = tables.failures(args.kernels / tables.FAILURES_NAME)
        running = [pool.submit(run, g, per_build, failing) for g in slowest_first]
        for done in concurrent.futures.as_completed(running):
            for b, ok, log, seconds, said in done.result():
                print(f"{'ok    ' if ok else 'FAILED'} {b.name} ({seconds:.0f} s){said if ok else ': ' + str(log)}",
                      flush=True)
                if not ok:
                    failed.append(b)
                    for line in why(log.read_text()):
                        print("       " + line)
                rows_files.append(log.with_suffix(".rows"))

    print(f"== {len(todo) - len(failed)} passed, {len(failed)} failed, {len(skipped)} skipped "
          f"in {time.monotonic() - start:.0f} s")
    for b in failed:
        print(f"   FAILED {b.name}: {b.log}")
    for b in skipped:
        missing = [p for p in packages(b) if not installed(p)]
        print(f"   skipped {b.name}: needs {' '.join(missing)}")
    report(rows_files, args.kernels, args.found)
    if failed or (skipped and ci):
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
