#!/usr/bin/env python3
"""Builds and proves a kernel set for the targets, compilers and levels of proof/targets.txt, and prints
the grids of what it finds.

    matrix.py [target [compiler [level]]]   the kernel matrix, or the part of it named: each cell builds
                                            kernel_code and kernel_loops (and the checker's program)
                                            with its compiler at its level, and runs their tests and the
                                            verdict on the kernels, out of line and inlined into their
                                            loops; where a mend of the build compiles to something, also
                                            with the bare formulas
    matrix.py --full [target...]            every test, at Debug and at Release, with the full compilers
    matrix.py --kernels <folder> [...]      the same builds of another kernel set (kernel_set.hpp), against
                                            its own tables, into build/sets/<folder's name>/
    matrix.py --found [...]                 the builds named, then the rows they found
    matrix.py --update [...]                the builds named, then their rows written into the set's
                                            findings.txt (and their compilers' failures into its
                                            failures.txt), in place of those of the same keys, and the
                                            set's README's grids rendered again, so that the same run then
                                            passes
    matrix.py --packages [--full] [...]     the Debian packages that the builds named need (the one
                                            list of them: .ci/run installs what this prints)
    matrix.py [--kernels <folder>] --merge <rows>... [--found] [--update]
                                            no build: the grids of the rows files named, which builds here
                                            or elsewhere wrote, merged

Each build leaves its rows beside its log (<build>.rows): "ran <its key> <how it ended>", then every row
that its verdict found (proof/host/verdict.py), whether the set's table lists it or not. A build ends
"passed" (its rows are those of its key in findings.txt), "differs" (they are not), "compiler" (its
compiler fails, with the words it fails with), or "broken" (its configure step, build or a run broke).
After the builds the matrix prints the grids of the rows they left, in the README's form, and exits 1
where any build did not pass (a compiler's failure passes where the set's failures.txt lists it). Cells
are independent: builds on other machines (a CI system's job matrix, GNU parallel over ssh) each leave
their own rows files, and --merge joins them into one grid.

Each build goes through the target's preset, into build/matrix/ or build/full/ (--into: a folder of
its own for build/), with its log beside it. A build whose packages this machine lacks is skipped and
named; with CI=true skipping fails the run. Builds run side by side, one per core (-j N to choose). The
cells share what their path witnesses watched (matrix/carried/, emptied first): a program whose bodies
are byte for byte those of one watched before carries their paths, and is not watched again.
"""
import argparse
import concurrent.futures
import functools
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "host"))
import readme_findings  # noqa: E402
import tables  # noqa: E402

ROOT = tables.PROOF.parent
# The Debian packages that builds need: every one, then by what runs its programs, its ISA and what a
# full configuration adds; packages() adds its compiler's.
EVERY_BUILD = ["cmake", "ninja-build", "python3", "python3-pyflakes", "binutils"]
# The packages of what runs a target's programs, for their tests and for the path witness
# (proof/targets.txt): qemu-user's emulators with the C++ compiler that builds the witness's plugin for
# them (proof/host/qemu_paths.cpp), wine's loader (which qemu-i386 runs for the witness), Node.js
RUNNER_PACKAGES = {"qemu": ["qemu-user", "g++"], "wine": ["wine", "wine32:i386", "wine32-preloader:i386"],
                   "node": ["nodejs"]}
# WebAssembly's C library and C++ library, and wabt, whose wasm-objdump the scan reads
WASI_PACKAGES = ["wasi-libc", "libc++-14-dev-wasm32", "libc++abi-14-dev-wasm32", "wabt"]
# The x86-64 Release builds make the .deb, which Debian's tools check, with its man page; the presets
# build with Debian's default g++. Every other full configuration builds GoogleTest from its source.
FULL_X86_64_PACKAGES = ["g++", "libgtest-dev", "libbenchmark-dev", "lintian", "mandoc", "man-db"]
FULL_PACKAGES = ["googletest"]
# What runs the slowest builds, which start first, so that none is left to run alone at the end.
SLOWEST = ("node", "wine")
# What a compiler says as it fails, rather than a build that breaks: its first such line.
COMPILER_FAILS = re.compile(r"(fatal error: error in backend: [^:\n]*|internal compiler error: [^\n]*|"
                            r"clang(\+\+)?(-\d+)?: error: clang frontend command failed[^\n]*)", re.M)


@dataclass
class Build:
    target: tables.Target
    compiler: str  # as proof/targets.txt names it: gcc-12, clang-15
    level: str  # a cell's level of the matrix (its build type Matrix's flags); "" for a full configuration
    mends: str = "on"  # "off": the bare formulas
    kernels: Path = tables.CHECKER_SET  # the kernel set's folder
    build_type: str = "Matrix"  # a full configuration's: Debug or Release
    into: Path = ROOT / "build"

    @property
    def base(self):
        """Where the builds of its kernel set go: build/, or for a set not the checker's build/sets/<name>/."""
        return self.into if self.kernels == tables.CHECKER_SET else self.into / "sets" / self.kernels.name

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


CONFIGURE, BUILD, TEST = range(3)  # the steps of steps()


def steps(build, jobs, fresh=True):
    """The commands that configure, build and test one build in its directory."""
    d = str(build.directory)
    # The wine prefix that every Windows build shares is made once, before them (main).
    output = ["--output-on-failure", "--fixture-exclude-setup", "wine", "-E", "^wine_prefix$"]
    configure = ["cmake", "--preset", build.target.name, "-B", d, "-G", "Ninja",
                 f"-DCMAKE_CXX_COMPILER={cxx(build.target, build.compiler)}", f"-DSATWARDEN_KERNELS={build.kernels}",
                 f"-DSATWARDEN_WINEPREFIX={build.into / 'wine-prefix'}"]
    # A kernel set other than the checker's builds and tests the proof's programs alone.
    checker = build.kernels == tables.CHECKER_SET
    programs = (["satwarden"] if checker else []) + ["kernel_code", "kernel_loops"]
    if build.full:
        return [configure + [f"-DCMAKE_BUILD_TYPE={build.build_type}"] + ([] if checker else ["-DSATWARDEN_UNIT_TESTS=OFF"]),
                ["cmake", "--build", d, "-j", str(jobs)] + ([] if checker else ["--target", *programs]),
                ["ctest", "--test-dir", d, *output, "-j", str(jobs)]]
    # A build type of the matrix's own, whose flags are the level alone; no GoogleTest. The cells of a
    # target and compiler share one directory, the bare formulas' too: each reconfigures it at its level
    # and rebuilds it all, and each finds there what the cells before it watched. The tests that do not
    # depend on how the code is compiled (label full) are the full configurations'.
    if not fresh:
        configure = ["cmake", "-B", d]
    # A set's C sources (compiled by the C compiler beside the C++ one, kernel_set.cmake) at the same level.
    if any(build.kernels.glob("*.c")):
        configure += [f"-DCMAKE_C_FLAGS_MATRIX={build.level}"]
    return [configure + ["-DCMAKE_BUILD_TYPE=Matrix", f"-DCMAKE_CXX_FLAGS_MATRIX={build.level}",
                         "-DSATWARDEN_UNIT_TESTS=OFF", f"-DSATWARDEN_BARE_FORMULAS={'ON' if build.bare else 'OFF'}",
                         "-DSATWARDEN_BUILD_BENCHMARKS=OFF", f"-DSATWARDEN_WITNESS_CARRY={build.carried}"],
            ["cmake", "--build", d, "-j", str(jobs), "--target", *programs],
            ["ctest", "--test-dir", d, *output, "-LE", "source|full"]]


def run(group, jobs, failing):
    """Configures, builds and tests each build of a group in turn, and leaves its rows beside its log:
    [(build, how it ended, log, seconds, what else to say)]."""
    results = []
    shutil.rmtree(group[0].directory, ignore_errors=True)
    for i, build in enumerate(group):
        log = build.log
        log.parent.mkdir(parents=True, exist_ok=True)
        start, failed_at = time.monotonic(), None
        (build.directory / "proof" / "findings.rows").unlink(missing_ok=True)
        with open(log, "w") as out:
            for n, step in enumerate(steps(build, jobs, fresh=i == 0)):
                out.write("+ " + " ".join(step) + "\n")
                out.flush()
                if subprocess.run(step, cwd=ROOT, stdout=out, stderr=subprocess.STDOUT,
                                  stdin=subprocess.DEVNULL).returncode != 0:
                    failed_at = n
                    break
        ended, said, words = ending(build, failed_at, log.read_text(), failing)
        write_rows(build, ended, words)
        results.append((build, ended, log, time.monotonic() - start, said))
    return results


def ending(build, failed_at, text, failing):
    """How a build ended, what to say of it, and its compiler's words where it failed."""
    says = None if build.full else failing.get(build.key)
    if failed_at == BUILD:
        found = COMPILER_FAILS.search(text)
        if says is not None and says in text:
            return "compiler", f": its compiler fails, as {tables.FAILURES_NAME} lists", says
        if found:
            return "compiler", f": its compiler fails: {found.group(1)}", found.group(1).strip()
        return "broken", "", None
    if says is not None:
        return "broken", f": {tables.FAILURES_NAME} lists the compiler's failure \"{says}\", but it builds", None
    rows_file = build.directory / "proof" / "findings.rows"
    first = rows_file.read_text().split("\n", 1)[0].split() if rows_file.exists() else []
    verdict = first[1 + len(tables.Key._fields)] if len(first) > len(tables.Key._fields) + 1 else None
    if failed_at in (None, TEST) and verdict == "differs":
        return "differs", "", None
    if failed_at is None and verdict == "passed":
        return "passed", "", None
    return "broken", "", None


def write_rows(build, ended, words):
    """A build's rows file: "ran <key> <how it ended> [<the compiler's words>]", then the rows that its
    verdict found. The key is the one the build worked out for itself (build.cmake), or a cell's own
    where it has none."""
    key_file, rows_file = build.directory / "proof" / "build_key.txt", build.directory / "proof" / "findings.rows"
    key = key_file.read_text().split() if key_file.exists() else None if build.full else list(build.key)
    lines = [f"ran {' '.join(key)} {ended}" + (f" {words}" if words else "")] if key else []
    lines += rows_file.read_text().splitlines()[1:] if rows_file.exists() and ended in ("passed", "differs") else []
    build.log.with_suffix(".rows").write_text("".join(line + "\n" for line in lines))
    for done in (key_file, rows_file):
        done.unlink(missing_ok=True)  # the next cell of its directory writes its own


def read_rows(paths):
    """What rows files say: {key: how it ended} for each build that ran, {key: words} of the compilers
    that failed, the rows, and the passes that try a choice of their tuples."""
    ran, words, found, tries = {}, {}, [], []
    width = len(tables.Key._fields)
    order = ("passed", "compiler", "differs", "broken")  # a build that two files name ends as the worse
    for path in paths:
        if not Path(path).exists():
            tables.fail(f"matrix: error: {path}: no such rows file")
        for number, fields in tables.rows(path):
            if fields[0] == "ran" and len(fields) >= width + 2 and fields[width + 1] in order:
                key, ended = tables.Key(*fields[1:width + 1]), fields[width + 1]
                ran[key] = max(ran.get(key, ended), ended, key=order.index)
                if ended == "compiler":
                    words[key] = " ".join(fields[width + 2:])
            elif fields[0] == "tries" and tables.Tries.parse(" ".join(fields[1:])):
                tries.append(tables.Tries.parse(" ".join(fields[1:])))
            elif len(fields) == len(tables.Row._fields):
                found.append(tables.Row(*fields))
            else:
                tables.fail(f"matrix: error: {path}:{number}: neither a build that ran nor a row")
    return ran, words, list(dict.fromkeys(found)), list(dict.fromkeys(tries))


def failed(ran, words, failing):
    """The builds that did not pass, each with why: a compiler's failure passes where failures.txt lists
    its words."""
    said = {"differs": f"its rows are not those that {tables.FINDINGS_NAME} lists",
            "broken": "its build or a run of it broke",
            "compiler": f"its compiler fails, which {tables.FAILURES_NAME} does not list with these words"}
    return [f"{key}: {said[ended]}" for key, ended in ran.items()
            if ended in ("differs", "broken") or (ended == "compiler" and failing.get(key) != words.get(key))]


def report(paths, kernels, show_rows, update):
    """The grids of the rows files, with show_rows the rows, with update the set's tables and README
    written from them; the keys of the builds that did not pass."""
    m = tables.matrix()
    ran, words, found, tries = read_rows(paths)
    failing = tables.failures(kernels / tables.FAILURES_NAME)
    print(readme_findings.grids(found, {**failing, **words}, ran, tries), end="")
    if show_rows:
        print("\n".join(r.line() for r in sorted(found, key=lambda r: m.order(r.key))))
    if update:
        write_tables(kernels, ran, words, found, tries)
        return [f"{key}: its build or a run of it broke" for key, ended in ran.items() if ended == "broken"]
    return failed(ran, words, failing)


def write_tables(kernels, ran, words, found, tries):
    """The set's findings.txt with the rows of each key that ran in place of its old ones (its comment and
    every other key's rows kept), its failures.txt with each compiler's failure, its tuples.txt with the
    passes that its builds say try a choice of their tuples, and its README's grids."""
    m = tables.matrix()
    done = {key for key, ended in ran.items() if ended in ("passed", "differs", "compiler")}
    path = kernels / tables.FINDINGS_NAME
    text = path.read_text().splitlines() if path.exists() else []
    head = [line for line in text[:next((n for n, line in enumerate(text) if not line.startswith("#")), len(text))]
            if not line.startswith("# target ")]
    kept = [r for r in tables.findings(path) if r.key not in done]
    new = [r for r in found if r.key in done]
    rows = sorted(kept + new, key=lambda r: m.order(r.key))  # stable: each key's rows in their order
    path.write_text("\n".join(head + [tables.header()] + [r.line() for r in rows]) + "\n")
    print(f"matrix: {path}: the rows of {len(done)} build{'' if len(done) == 1 else 's'} written, {len(rows)} rows in all")
    failures_path = kernels / tables.FAILURES_NAME
    failing = tables.failures(failures_path)
    changed = {key: words[key] for key, ended in ran.items() if ended == "compiler"}
    gone = [key for key in failing if key in done and key not in changed]
    if changed or gone:
        lines = failures_path.read_text().splitlines() if failures_path.exists() else []
        lines = [line for line in lines if line.startswith("#") or not line.strip() or
                 tables.Key(*line.split()[:len(tables.Key._fields)]) not in {*changed, *gone}]
        lines += ["{:<10} {:<6} {:<9} {:<6} {:<8} {}".format(*key, said) for key, said in changed.items()]
        failures_path.write_text("\n".join(lines) + "\n")
        print(f"matrix: {failures_path}: {len(changed)} compilers' failures written, {len(gone)} gone")
    tuples_path = kernels / tables.TUPLES_NAME
    if tries and tables.tuples(tuples_path) != tries:
        tuples_path.write_text(TUPLES_HEAD + "".join(f"{t}\n" for t in tries))
        print(f"matrix: {tuples_path}: the tuples of {len(tries)} passes written")
    readme = readme_findings.readme_of(kernels)
    if readme.exists() and readme_findings.has_grids(readme.read_text().splitlines()):
        print(f"matrix: {readme_findings.update(kernels)}: its grids rendered again")
    elif readme.exists():
        print(f"matrix: {readme} has no grids to render again (readme_findings.py --print gives them)")


TUPLES_HEAD = """# Each pass of the set whose calls are named by their tuples' numbers (proof/target/tuples.hpp): one of
# several arguments, or one that tries a choice of its tuples of argument values rather than every one.
# <pass> <how many it tries> of <how many it has>; matrix.py --update writes it, each build's verdict
# checks it.
"""


# The lines of a log that say why a build failed: every tool of the proof begins a line that fails with
# "<tool>: error:", as compilers do; then a failed test or step.
WHY = re.compile(r"error:|\(Failed\)|CMake Error|FAILED:")


def why(text, most=20):
    """The lines of a failed build's log that say why, the first few: a compiler's error, a failed step,
    and of each failed test, a tool's failure, the verdict's lines."""
    lines = [line.strip() for line in text.splitlines() if WHY.search(line)]
    return lines[:most] + ([f"... and {len(lines) - most} more such lines"] if len(lines) > most else [])


def chosen(args, m):
    named = [t for t in m.targets if not args.names or t.name == args.names[0]]
    if args.names and not named:
        tables.fail(f"matrix: error: no target {args.names[0]} (one of: {' '.join(t.name for t in m.targets)})")
    if args.full:
        named = [t for t in m.targets if not args.names or t.name in args.names]
        return [Build(t, c, "", kernels=args.kernels, build_type=build_type, into=args.into) for t in named
                for c in m.full if t.built_by(c) for build_type in ("Debug", "Release")]
    compilers = args.names[1:2] or m.compilers
    if args.names[1:2] and compilers[0] not in m.compilers:
        tables.fail(f"matrix: error: no compiler {compilers[0]} (one of: {' '.join(m.compilers)})")
    # A cell that a full configuration builds at the same level (Debug, -O0) is left to it.
    return [Build(t, c, level, mends, args.kernels, into=args.into) for t in named for c in compilers if t.built_by(c)
            for mends in (("on", "off") if m.has_mends(t.name, c) else ("on",))
            for level in args.names[2:3] or m.levels_of(c)
            if not (level == "-O0" and mends == "on" and c in m.full and not args.names[2:3])]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("names", nargs="*")
    parser.add_argument("--full", action="store_true")
    parser.add_argument("--found", action="store_true")
    parser.add_argument("--update", action="store_true")
    parser.add_argument("--packages", action="store_true")
    parser.add_argument("--kernels", type=lambda folder: Path(folder).resolve(), default=tables.CHECKER_SET)
    parser.add_argument("--into", type=lambda folder: Path(folder).resolve(), default=ROOT / "build")
    parser.add_argument("--merge", nargs="+", metavar="ROWS")
    parser.add_argument("-j", "--jobs", type=int, default=len(os.sched_getaffinity(0)))
    args, levels = parser.parse_known_args()
    if any(not re.fullmatch(r"-O\w*", level) for level in levels) or (levels and len(args.names) != 2):
        parser.error("a level follows a target and a compiler: matrix.py riscv64 clang-15 -O2")
    args.names += levels
    if not (args.kernels / "kernel_set.hpp").exists():
        tables.fail(f"matrix: error: {args.kernels}: no kernel set (no kernel_set.hpp)")
    if args.merge:
        bad = report(args.merge, args.kernels, args.found, args.update)
        for line in bad:
            print(f"matrix: error: {line}")
        return 1 if bad else 0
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
    start = time.monotonic()
    wine = None
    if any(b.target.runs == "wine" for b in todo):
        # One prefix for every Windows build, made before they share it: wine returns before it has
        # finished making a new one, so it is made and waited for. Then its server starts, to stay up
        # until the builds are done (one that ends while another program starts is one that the program
        # cannot reach: "wine client error"), with its services, which keep what they are started with
        # open: nothing of a test's. A program run in it must then say nothing more.
        wine = dict(os.environ, WINEPREFIX=str(args.into / "wine-prefix"), WINEDEBUG="-all")
        args.into.mkdir(parents=True, exist_ok=True)
        quiet = dict(env=wine, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineboot", "--init"], **quiet)
        subprocess.run(["wineserver", "--wait"], **quiet)
        subprocess.run(["wineserver", "--persistent"], **quiet)
        with tempfile.TemporaryFile("w+") as said:
            made = subprocess.run(["wine", "cmd", "/c", "exit"], **{**quiet, "stderr": said})
            said.seek(0)
            said = said.read().strip()
        if made.returncode != 0 or said:
            print(f"matrix: error: the wine prefix {wine['WINEPREFIX']} is not ready: {said}")
            return 1
    if not args.full and todo:
        shutil.rmtree(todo[0].carried, ignore_errors=True)

    # The cells of one target and compiler run in turn, in one directory; full configurations alone.
    groups = {}
    for b in todo:
        groups.setdefault(b.name if b.full else b.directory, []).append(b)
    slowest_first = sorted(groups.values(), key=lambda g: g[0].target.runs not in SLOWEST)
    rows_files, endings = [], []
    with concurrent.futures.ThreadPoolExecutor(side_by_side) as pool:
        failing = tables.failures(args.kernels / tables.FAILURES_NAME)
        running = [pool.submit(run, g, per_build, failing) for g in slowest_first]
        for done in concurrent.futures.as_completed(running):
            for b, ended, log, seconds, said in done.result():
                endings.append((b, ended))
                print(f"{ended:<8} {b.name} ({seconds:.0f} s){said}{'' if ended == 'passed' else ': ' + str(log)}",
                      flush=True)
                if ended in ("differs", "broken"):
                    for line in why(log.read_text()):
                        print("         " + line)
                rows_files.append(log.with_suffix(".rows"))

    if wine:
        subprocess.run(["wineserver", "--kill"], env=wine, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
    passed = sum(ended == "passed" for _, ended in endings)
    listed = sum(ended == "compiler" and failing.get(b.key) is not None for b, ended in endings if not b.full)
    print(f"== {passed} passed, {listed} whose compiler fails as {tables.FAILURES_NAME} lists, "
          f"{len(endings) - passed - listed} did not, {len(skipped)} skipped in {time.monotonic() - start:.0f} s")
    for b in skipped:
        missing = [p for p in packages(b) if not installed(p)]
        print(f"   skipped {b.name}: needs {' '.join(missing)}")
    bad = report(rows_files, args.kernels, args.found, args.update)
    for line in bad:
        print(f"matrix: error: {line}")
    return 1 if bad or (skipped and ci) else 0


if __name__ == "__main__":
    sys.exit(main())
