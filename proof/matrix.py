#!/usr/bin/env python3
"""Builds and proves a kernel set for the targets, compilers and levels of proof/targets.txt, and prints
the grids of what it finds.

    %(prog)s [target [compiler [level...]]]
                  the kernel matrix, or the part of it named: each cell builds kernel_code and
                  kernel_loops (and the checker's program) with its compiler at its level, and runs
                  their tests and the verdict on the kernels, out of line and inlined into their
                  loops; where a mend of the build compiles to something, also with the bare formulas
                  (their kernels alone: the program is proven as it ships)
    %(prog)s --full [target...]
                  every test, at Debug and at Release, with the full compilers
    %(prog)s <folder> [...], %(prog)s --kernels <folder> [...]
                  the same builds of another kernel set (a folder with kernel_set.hpp), against its
                  own tables, into <build>/sets/<folder's name>/
    %(prog)s --found [...]
                  the builds named, then the rows they found
    %(prog)s --update [...]
                  the builds named, then their rows written into the set's findings.txt (and their
                  compilers' failures into its failures.txt), in place of those of the same keys, and
                  the set's README's grids rendered again, so that the same run then passes
    %(prog)s --cells [--json] [--full] [...]
                  no build: the cells named, one a line, each the arguments that run it alone
                  ("x86-64 gcc-12 -O2", "--full x86-64"); with --json as a CI job matrix,
                  {"include": [{"cell": ..., "target": ..., "compiler": ..., "level": ...}, ...]}
    %(prog)s --packages [--full] [...]
                  the Debian packages that the builds named need (the one list of them: .ci/run
                  installs what this prints)
    %(prog)s --unpack [--full] [...]
                  the Debian packages of other architectures that they need (valgrind:arm64),
                  unpacked by proof/host/unpack.sh where the builds look for them (.ci/run runs this)
    %(prog)s [--kernels <folder>] --merge <rows>... [--found] [--update]
                  no build: the grids of the rows files named, which builds here or elsewhere wrote,
                  merged
    %(prog)s <run> --then <run>...
                  several runs of builds as one, each of its own set and builds ("--full --then
                  examples/codec --full x86-64 --then": the full configurations, those of x86-64 for
                  examples/codec, then the kernel matrix): their builds share the cores, the full
                  configurations' first, so that the cells fill the cores to the end; each run's grids
                  follow, and its builds' lines name a set other than the checker's ("codec/...")

Each build leaves its rows beside its log (<build>.rows): "ran <its key> <how it ended>", then every row
that its verdict found (proof/host/verdict.py), whether the set's table lists it or not. A build ends
"passed" (its rows are those of its key in findings.txt), "differs" (they are not), "compiler" (its
compiler fails, with the words it fails with), or "broken" (its configure step, build or a run broke).
After the builds the matrix prints the grids of the rows they left, in the README's form, and exits 1
where any build did not pass (a compiler's failure passes where the set's failures.txt lists it). Cells
are independent: builds on other machines (a CI system's job matrix, GNU parallel over ssh) each leave
their own rows files, and --merge joins them into one grid.

Each build goes through the target's preset, into <build>/matrix/ or <build>/full/, with its log beside
it: <build> is the folder that --into names, else build/ of the source tree (for satwarden-proof, the
installed command, satwarden-proof-build/ in the current folder). Runs side by side on one machine each
need a folder of their own: the cells of one target and compiler share a directory. A build whose
packages this machine lacks is skipped and named; with CI=true skipping fails the run. Builds run side
by side, one per core (-j N to choose). The cells of a run share what their path witnesses watched
(matrix/carried/, emptied first): a program whose bodies are byte for byte those of one watched before
carries their paths, and is not watched again.
"""
import argparse
import collections
import concurrent.futures
import functools
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "host"))
import readme_findings  # noqa: E402
import rows  # noqa: E402
import tables  # noqa: E402
import verdict  # noqa: E402

ROOT = tables.PROOF.parent
# The Debian packages that builds need: every one, then by what runs its programs, its ISA and what a
# full configuration adds; packages() adds its compiler's.
EVERY_BUILD = ["cmake", "ninja-build", "python3", "python3-pyflakes", "binutils"]
# The packages of what runs a target's programs, for their tests and for the path witness
# (proof/targets.txt): qemu-user's emulators with the C++ compiler that builds the witness's plugin for
# them (proof/host/qemu_paths.cpp), wine's loader (which qemu-i386 runs for the witness), Node.js
RUNNER_PACKAGES = {"qemu": ["qemu-user", "g++"], "wine": ["wine", "wine32:i386", "wine32-preloader:i386"],
                   "node": ["nodejs"], "valgrind": ["valgrind"]}
# Where proof/host/unpack.sh unpacks packages of other architectures (valgrind:arm64, whose memcheck
# qemu-aarch64 runs for the data-flow witness): the builds' SATWARDEN_UNPACKED
UNPACKED = Path(os.environ.get("SATWARDEN_UNPACKED", "/opt/satwarden"))
# WebAssembly's C library and C++ library, and wabt, whose wasm-objdump the scan reads
WASI_PACKAGES = ["wasi-libc", "libc++-14-dev-wasm32", "libc++abi-14-dev-wasm32", "wabt"]
# The x86-64 Release builds make the .deb, which Debian's tools check, with its man pages, and run the
# cells of a set over ssh with GNU parallel (proof/tests/cells_over_ssh.py); the presets build with
# Debian's default g++. Every other full configuration links GoogleTest built from its source,
# once for a target and compiler: by its Debug configuration, which its Release one then links.
FULL_X86_64_PACKAGES = ["g++", "libgtest-dev", "libbenchmark-dev", "lintian", "mandoc", "man-db", "openssh-server",
                        "parallel"]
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
    level: str  # a cell's level of the matrix (SATWARDEN_LEVEL); "" for a full configuration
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
    flow = tables.matrix().flow_of(t.name)
    runners = {r.split("-")[0] if r.startswith("qemu-") else r.split(":")[0]
               for r in [t.runs, *t.watched.split("+"), *(flow.split("+") if flow else [])] if r != "-"}
    needed = EVERY_BUILD + [p for r in sorted(runners) for p in RUNNER_PACKAGES[r]]
    if family == "clang":
        # its linker, and its llvm-ar and llvm-ranlib, which archive its link-time code
        needed += [f"clang-{version}", f"lld-{version}", f"llvm-{version}"]
        if t.triple == "i686-w64-mingw32":
            # clang++ 13 to 16 look for the MinGW linker (-fuse-ld=lld) on PATH alone, as ld.lld: Debian's
            # lld, of its default version
            needed += ["lld"]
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


def unpacked(build):
    """The packages of other architectures that a build needs unpacked, as <package>:<architecture>: a
    runner of proof/targets.txt's flow line that names an architecture."""
    flow = tables.matrix().flow_of(build.target.name) or ""
    return [r for r in flow.split("+") if ":" in r]


def lacks(build):
    """What a build needs that this machine lacks: packages not installed, and packages not unpacked."""
    return [p for p in packages(build) if not installed(p)] + \
        [u for u in unpacked(build) if not (UNPACKED / u.replace(":", "-")).is_dir()]


@functools.cache  # every build asks again for the same few packages
def installed(package):
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package], capture_output=True, text=True)
    return status.stdout.strip() == "install ok installed"


CONFIGURE, BUILD, TEST = range(3)  # the steps of steps()
# How long each step may take, in seconds, before the build is stopped and times out: a build of
# GoogleTest and every program on one core, the tests of a full configuration (each program the verdict
# runs has its own time-out within these, SATWARDEN_TIMEOUT).
STEP_TIMEOUTS = (1200, 3600, 7200)


@dataclass
class Options:
    """What every build of a run is given, beyond its cell: the cores of each, whether it is built for
    --update (rows of what the set no longer has are then no error), whether a build that no witness
    watched is accepted, and each program's time-out in the verdict (None: the build's own)."""
    jobs: int = 1
    updating: bool = False
    accept_unwatched: bool = False
    timeout: float = None


# The Python that a configure step of the run found (CMakeLists.txt: the first python3 on PATH that has
# pyflakes), given to every configure step after it, which then only asks it its version: each looks
# on PATH as the first did, and where the first python3 there is a version manager's shim, its search
# takes a fifth of a second of each of the run's hundreds of fresh configure steps.
FOUND_PYTHON = []
PYTHON_IN_CACHE = re.compile(r"^Python3_EXECUTABLE:FILEPATH=(.+)$", re.M)


def found_python(directory):
    """Keeps the Python that the configure step of a build with tests found, from its cache, until one is kept."""
    cache = Path(directory) / "CMakeCache.txt"
    if FOUND_PYTHON or not cache.exists():
        return
    text = cache.read_text(errors="replace")
    if "BUILD_TESTING:BOOL=ON" in text and (m := PYTHON_IN_CACHE.search(text)):
        FOUND_PYTHON.append(m.group(1))


def steps(build, options):
    """The commands that configure, build and test one build in its directory."""
    d, jobs = str(build.directory), str(options.jobs)
    # The wine prefix that every Windows build shares is made once, before them (main).
    output = ["--output-on-failure", "--fixture-exclude-setup", "wine", "-E", "^wine_prefix$"]
    configure = ["cmake", "--preset", build.target.name, "-B", d, "-G", "Ninja",
                 f"-DCMAKE_CXX_COMPILER={cxx(build.target, build.compiler)}", f"-DSATWARDEN_KERNELS={build.kernels}",
                 f"-DSATWARDEN_WINEPREFIX={build.into / 'wine-prefix'}", f"-DSATWARDEN_UNPACKED={UNPACKED}"]
    # What the run gives every build, set each time, as the cells of a directory share its cache.
    given = [f"-DSATWARDEN_UPDATING={'ON' if options.updating else 'OFF'}",
             f"-DSATWARDEN_ACCEPT_UNWATCHED={'ON' if options.accept_unwatched else 'OFF'}"]
    given += [f"-DSATWARDEN_TIMEOUT={options.timeout:g}"] if options.timeout else []
    given += [f"-DPython3_EXECUTABLE={python}" for python in FOUND_PYTHON[:1]]
    # A kernel set other than the checker's builds and tests the proof's programs alone.
    checker = build.kernels == tables.CHECKER_SET
    # The checker's program is proven as it ships, mended: the bare formulas' cells prove the kernels alone.
    programs = (["satwarden"] if checker and not build.bare else []) + ["kernel_code", "kernel_loops"]
    if build.full:
        # The Release configuration links the GoogleTest that its Debug one built before it, where it did.
        debug = Build(build.target, build.compiler, "", kernels=build.kernels, build_type="Debug", into=build.into)
        built = debug.directory / "lib" / "libgtest_main.a"
        given += [f"-DSATWARDEN_GOOGLETEST_FROM={debug.directory if build.build_type == 'Release' and built.exists() else ''}"]
        return [configure + given + [f"-DCMAKE_BUILD_TYPE={build.build_type}"] + ([] if checker else ["-DSATWARDEN_UNIT_TESTS=OFF"]),
                ["cmake", "--build", d, "-j", jobs] + ([] if checker else ["--target", *programs]),
                ["ctest", "--test-dir", d, *output, "-j", jobs]]
    # A build type of the matrix's own, whose flags are -O2 alone, and the cell's level on what the build
    # proves (build.cmake's SATWARDEN_LEVEL); no GoogleTest. The cells of a target and compiler share one
    # directory, the bare formulas' too: each reconfigures it at its level, through its preset as the
    # first did (so that a cell after one whose configure step broke is still of its own target and
    # compiler), and rebuilds what it proves, and each finds there what the cells before it watched. The
    # tests that do not depend on how the code is compiled (label full) are the full configurations'.
    # A set's C sources (compiled by the C compiler beside the C++ one, kernel_set.cmake) alike.
    if any(build.kernels.glob("*.c")):
        configure += ["-DCMAKE_C_FLAGS_MATRIX=-O2"]
    return [configure + given + ["-DCMAKE_BUILD_TYPE=Matrix", "-DCMAKE_CXX_FLAGS_MATRIX=-O2", f"-DSATWARDEN_LEVEL={build.level}",
                                 "-DSATWARDEN_UNIT_TESTS=OFF", f"-DSATWARDEN_BARE_FORMULAS={'ON' if build.bare else 'OFF'}",
                                 "-DSATWARDEN_BUILD_BENCHMARKS=OFF", f"-DSATWARDEN_WITNESS_CARRY={build.carried}"],
            ["cmake", "--build", d, "-j", jobs, "--target", *programs],
            ["ctest", "--test-dir", d, *output, "-LE", "source|full" + ("|program" if build.bare else "")]]


def run(group, options, failing):
    """Configures, builds and tests each build of a group in turn, and leaves its rows beside its log:
    [(build, how it ended, log, seconds, what else to say)]."""
    results = []
    for directory in dict.fromkeys(build.directory for build in group):
        shutil.rmtree(directory, ignore_errors=True)
    for build in group:
        log = build.log
        log.parent.mkdir(parents=True, exist_ok=True)
        start, failed_at, timed_out = time.monotonic(), None, False
        (build.directory / "proof" / "findings.rows").unlink(missing_ok=True)
        with open(log, "w") as out:
            for n, step in enumerate(steps(build, options)):
                out.write("+ " + " ".join(step) + "\n")
                out.flush()
                status = within(step, out, STEP_TIMEOUTS[n])
                if status is None:
                    out.write(f"matrix: error: {' '.join(step[:2])} did not end within {STEP_TIMEOUTS[n]} s, and was stopped\n")
                    timed_out = True
                if status != 0:
                    failed_at = n
                    break
                if n == 0:
                    found_python(build.directory)
        ended, said, words, why = ending(build, failed_at, timed_out, log.read_text(), failing)
        write_rows(build, ended, words, why)
        results.append((build, ended, log, time.monotonic() - start, said))
    return results


# The steps running now, each in a session of its own, and whether the run is being stopped: an
# interrupted run stops them all, and starts no other.
RUNNING = set()
STOPPING = threading.Event()


def within(command, out, timeout):
    """Runs one step of a build, its output to the log, in a session of its own: its status, or None where
    it did not end within its time-out and was stopped with all it started."""
    if STOPPING.is_set():
        return -1
    process = subprocess.Popen(command, cwd=ROOT, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                               start_new_session=True)
    RUNNING.add(process)
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        kill(process)
        return None
    finally:
        RUNNING.discard(process)


def kill(process):
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


# ctest's list of the tests that failed, after "The following tests FAILED:": "   12 - verdict (Failed)"
FAILED_TEST = re.compile(r"^\s*\d+ - (\S+) \(([^)]*)\)", re.M)


def ending(build, failed_at, timed_out, text, failing):
    """How a build ended, what to say of it, its compiler's words where it failed, and the lines of why
    it did not end as it should: by its steps, its verdict's rows file (rows.py) and ctest's list of the
    tests that failed."""
    says = None if build.full else failing.get(build.key)
    if timed_out:
        step = ("its configure step", "its build", "its tests")[failed_at]
        return "timed-out", "", None, [f"{step} did not end within {STEP_TIMEOUTS[failed_at]} s"]
    if failed_at == BUILD:
        found = COMPILER_FAILS.search(text)
        if says is not None and says in text:
            return "compiler", f": its compiler fails, as {tables.FAILURES_NAME} lists", says, []
        if found:
            return "compiler", f": its compiler fails: {found.group(1)}", found.group(1).strip(), []
        return "broken", "", None, why(text, 3)
    if says is not None:
        return "broken", f": {tables.FAILURES_NAME} lists the compiler's failure \"{says}\", but it builds", None, \
            [f"{tables.FAILURES_NAME} lists the compiler's failure \"{says}\", but it builds"]
    if failed_at == CONFIGURE:
        return "broken", "", None, why(text, 3)
    own = rows.one(build.directory / "proof" / "findings.rows")
    if own is None and "***Timeout" in text:
        return "timed-out", "", None, ["its verdict did not end within its time"]
    if own is None:
        return "broken", "", None, ["its verdict wrote no rows"] + why(text, 3)
    ran, said, _ = own
    tests = FAILED_TEST.findall(text.split("The following tests FAILED:")[-1]) if failed_at == TEST else []
    if any(how == "Timeout" for _, how in tests):
        return "timed-out", "", None, said + [f"its test {t} did not end within its time" for t, how in tests
                                              if how == "Timeout"]
    others = [t for t, _ in tests if t != "verdict"]
    if others:
        return "broken", "", None, said + [f"its test {t} failed" for t in others]
    if failed_at == TEST and ran.ending == "passed":
        return "broken", "", None, ["its verdict passed, but its test failed"]
    return ran.ending, "", None, said


def write_rows(build, ended, words, why_lines):
    """A build's rows file (rows.py): how it ended and what its verdict found and ran. The key is the one
    the build worked out for itself (build.cmake), or a cell's own where it has none."""
    key_file, rows_path = build.directory / "proof" / "build_key.txt", build.directory / "proof" / "findings.rows"
    fields = key_file.read_text().split() if key_file.exists() else None if build.full else list(build.key)
    own = rows.one(rows_path)
    out = build.log.with_suffix(".rows")
    if fields is None:
        out.write_text("")
    elif own is None:
        rows.write(out, rows.Ran(tables.Key(*fields), ended, {}, words or ""), why_lines)
    else:
        # the rows of a build that broke or timed out are what it saw before: no grid shows them
        ran, _, g = own
        seen = g.rows if ended in ("passed", "differs", "unwatched") else []
        rows.write(out, ran._replace(key=tables.Key(*fields), ending=ended), why_lines, seen, g.tries,
                   sorted(g.passes), sorted(g.kernels))
    for done in (key_file, rows_path):
        done.unlink(missing_ok=True)  # the next cell of its directory writes its own


def report(paths, kernels, show_rows, update, accept_unwatched=False):
    """The grids of the rows files, with show_rows the rows, with update the set's tables and README
    written from them; the lines of the builds that did not pass, judged against the tables as they are
    then."""
    m = tables.matrix()
    gathered = rows.read(paths)
    judged = verdict.judge(gathered, kernels, accept_unwatched)
    if update:
        write_tables(kernels, gathered, judged)
        judged = verdict.judge(gathered, kernels, accept_unwatched)
    words = {key: ran.words for key, ran in gathered.ran.items() if ran.ending == "compiler"}
    print(readme_findings.grids(gathered.rows, {**tables.failures(kernels / tables.FAILURES_NAME), **words}, judged,
                                gathered.tries), end="")
    if show_rows:
        print("\n".join(r.line() for r in sorted(gathered.rows, key=lambda r: m.order(r.key))))
    return [f"{key}: {judgement_line(j)}" for key, j in judged.items() if j.fails]


def judgement_line(j):
    """Why a build did not pass, in one line."""
    if j.ending == "compiler":
        return f"its compiler fails, which {tables.FAILURES_NAME} does not list with these words: {j.why[0]}"
    said = {"differs": "its rows are not those that its tables list", "broken": "its build or a run of it broke",
            "timed-out": "it did not end within its time", "unwatched": "not watched"}[j.ending]
    more = f" (and {len(j.why) - 1} more)" if j.ending == "differs" and len(j.why) > 1 else ""
    return said + (f": {j.why[0]}{more}" if j.why else "")


def write_tables(kernels, gathered, judged):
    """The set's findings.txt with the rows of each key that ran in place of its old ones (its comment and
    every other key's rows kept, but those of kernels and builds the set or targets.txt no longer has),
    its failures.txt with each compiler's failure, its tuples.txt with the passes that its builds say try
    a choice of their tuples and the builds that compared every one, and its README's grids."""
    m = tables.matrix()
    done = {key for key, j in judged.items() if j.ending in ("passed", "differs", "compiler") or
            (j.ending == "unwatched" and j.accepted)}
    known = gathered.kernels if gathered.listed else None
    path = kernels / tables.FINDINGS_NAME
    text = path.read_text().splitlines() if path.exists() else []
    head = [line for line in text[:next((n for n, line in enumerate(text) if not line.startswith("#")), len(text))]
            if not line.startswith("# target ")]
    everything = tables.findings(path, stale_ok=True)
    kept = [r for r in tables.findings(path, known, stale_ok=True) if r.key not in done]
    dropped = len([r for r in everything if r.key not in done]) - len(kept)
    new = [r for r in gathered.rows if r.key in done]
    found = sorted(kept + new, key=lambda r: m.order(r.key))  # stable: each key's rows in their order
    path.write_text("\n".join(head + [tables.header()] + [r.line() for r in found]) + "\n")
    print(f"matrix: {path}: the rows of {len(done)} build{'' if len(done) == 1 else 's'} written, {len(found)} rows in all"
          + (f", {dropped} of kernels or builds it no longer has dropped" if dropped else ""))
    failures_path = kernels / tables.FAILURES_NAME
    failing = tables.failures(failures_path)
    changed = {key: gathered.ran[key].words for key, j in judged.items() if j.ending == "compiler"}
    gone = [key for key in failing if key in done and key not in changed]
    if changed or gone:
        before = failures_path.read_text() if failures_path.exists() else ""
        lines = [line for line in before.splitlines() if line.startswith("#") or not line.strip() or
                 tables.Key(*line.split()[:len(tables.Key._fields)]) not in {*changed, *gone}]
        lines += ["{:<10} {:<6} {:<9} {:<6} {:<8} {}".format(*key, said) for key, said in changed.items()]
        if "\n".join(lines) + "\n" != before:
            failures_path.write_text("\n".join(lines) + "\n")
            print(f"matrix: {failures_path}: {len(changed)} compilers' failures written, {len(gone)} gone")
    # tuples.txt: the passes' choice, as the builds that ran say it now (every pass of the set is in
    # each), and the builds that compared every tuple natively, each build's own in place of its old
    tuples_path = kernels / tables.TUPLES_NAME
    old = tables.tuples(tuples_path, gathered.passes if gathered.listed else None, stale=True)
    said = [t for t in gathered.tries if t.key is None or t.key in done]
    chosen = [t for t in said if t.key is None] if done and gathered.listed else [t for t in old if t.key is None]
    native = {t for t in old if t.key is not None and t.key not in done} | {t for t in said if t.key is not None}
    tries = chosen + sorted(native, key=lambda t: (m.order(t.key), t.name))
    before = tuples_path.read_text() if tuples_path.exists() else None
    after = TUPLES_HEAD + "".join(f"{t}\n" for t in tries) if tries else None
    if after != before:
        if after:
            tuples_path.write_text(after)
        else:
            tuples_path.unlink()
        print(f"matrix: {tuples_path}: the tuples of {len({t.name for t in tries})} passes written")
    readme = readme_findings.readme_of(kernels)
    if readme.exists() and readme_findings.has_grids(readme.read_text().splitlines()):
        print(f"matrix: {readme_findings.update(kernels)}: its grids rendered again")
    elif readme.exists():
        print(f"matrix: {readme} has no grids to render again (readme_findings.py --print gives them)")


TUPLES_HEAD = """# Each pass of the set whose calls are named by their tuples' numbers (proof/target/tuples.hpp): one of
# several arguments, or one that tries a choice of its tuples of argument values rather than every one.
# <pass> <how many it tries> of <how many it has>, then for each build that compared every tuple of it
# natively (x86-64's full configurations at Release) <pass> <how many> of <how many> in <its key>;
# matrix.py --update writes it, each build's verdict checks it.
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
    unknown = [level for level in args.names[2:] if level not in m.levels_of(compilers[0])]
    if unknown:
        tables.fail(f"matrix: error: {compilers[0]} has no level {unknown[0]} (one of: {' '.join(m.levels_of(compilers[0]))})")
    # A cell that a full configuration builds at the same level (Debug, -O0) is left to it, unless named.
    return [Build(t, c, level, mends, args.kernels, into=args.into) for t in named for c in compilers if t.built_by(c)
            for mends in (("on", "off") if m.has_mends(t.name, c) else ("on",))
            for level in args.names[2:] or m.levels_of(c)
            if not (level == "-O0" and mends == "on" and c in m.full and not args.names[2:])]


def cells(builds, as_json):
    """The cells of the builds, in their order, each the arguments that run it alone: a full configuration's
    by its target (both compilers, Debug then Release), a cell of the matrix by its target, compiler and
    level (with the bare formulas where they are built too); as lines, or as a CI job matrix."""
    named = dict.fromkeys((b.target.name, "", "") if b.full else (b.target.name, b.compiler, b.level) for b in builds)
    lines = [f"--full {t}" if not c else f"{t} {c} {level}" for t, c, level in named]
    if not as_json:
        return "\n".join(lines)
    return json.dumps({"include": [{"cell": line, "target": t, "compiler": c, "level": level}
                                   for line, (t, c, level) in zip(lines, named)]})


def wine_server(into):
    """The wine prefix that every Windows build shares, made, and its server started, to stay up until the
    builds are done: the environment to stop it with, or None with a line where it could not."""
    # wine returns before it has finished making a new prefix, so it is made and waited for. Then its
    # server starts, to stay up until the builds are done (one that ends while another program starts is
    # one that the program cannot reach: "wine client error"), with its services, which keep what they
    # are started with open: nothing of a test's. A program run in it must then say nothing more. No
    # wait is without end: a server that an interrupted run left behind never ends by itself.
    wine = dict(os.environ, WINEPREFIX=str(into / "wine-prefix"), WINEDEBUG="-all")
    into.mkdir(parents=True, exist_ok=True)
    quiet = dict(env=wine, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                 timeout=WINE_TIMEOUT)
    try:
        subprocess.run(["wineserver", "--kill"], **quiet)
        subprocess.run(["wineboot", "--init"], **quiet)
        subprocess.run(["wineserver", "--wait"], **quiet)
        subprocess.run(["wineserver", "--persistent"], **quiet)
        with tempfile.TemporaryFile("w+") as said:
            made = subprocess.run(["wine", "cmd", "/c", "exit"], **{**quiet, "stderr": said})
            said.seek(0)
            said = said.read().strip()
    except subprocess.TimeoutExpired as e:
        made, said = None, f"{' '.join(e.cmd)} did not end within {WINE_TIMEOUT} s"
    if made is None or made.returncode != 0 or said:
        print(f"matrix: error: the wine prefix {wine['WINEPREFIX']} is not ready: {said}")
        stop_wine(wine)
        return None
    return wine


WINE_TIMEOUT = 300


def stop_wine(wine):
    subprocess.run(["wineserver", "--kill"], env=wine, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=WINE_TIMEOUT)


def stopped(signum, frame):
    """A stop (SIGTERM) ends the run as an interrupt does: nothing it started keeps running."""
    raise KeyboardInterrupt


def main(prog=None, into=ROOT / "build", argv=None):
    """The run that the arguments ask for: prog and into are the installed command's name and its folder
    of builds (satwarden-proof)."""
    parser = argparse.ArgumentParser(prog=prog, description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("names", nargs="*")
    parser.add_argument("--full", action="store_true")
    parser.add_argument("--found", action="store_true")
    parser.add_argument("--update", action="store_true")
    parser.add_argument("--cells", action="store_true")
    parser.add_argument("--json", action="store_true")
    parser.add_argument("--packages", action="store_true")
    parser.add_argument("--unpack", action="store_true")
    parser.add_argument("--accept-unwatched", action="store_true")
    parser.add_argument("--timeout", type=float)
    parser.add_argument("--kernels", type=lambda folder: Path(folder).resolve())
    shared = [parser.add_argument("--into", type=lambda folder: Path(folder).resolve(), default=into)]
    parser.add_argument("--merge", nargs="+", metavar="ROWS")
    shared.append(parser.add_argument("-j", "--jobs", type=int, default=len(os.sched_getaffinity(0))))
    # Runs joined by --then share the cores (run_all); the cores and the folder are the first's.
    parts = [[]]
    for arg in sys.argv[1:] if argv is None else argv:
        if arg == THEN:
            parts.append([])
        else:
            parts[-1].append(arg)
    m = tables.matrix()
    first = parsed(parser, parts[0], m)
    parser.set_defaults(jobs=first.jobs, into=first.into)
    runs = [first] + [parsed(parser, part, m) for part in parts[1:]]
    if any(a.jobs != first.jobs or a.into != first.into for a in runs):
        parser.error(f"-j and --into are those of every run that {THEN} joins: give them in the first")
    args = first
    if len(runs) > 1 and any(a.merge or a.cells or a.packages or a.unpack for a in runs):
        parser.error(f"{THEN} joins runs of builds, not --merge, --cells, --packages or --unpack")
    if args.merge:
        bad = report(args.merge, args.kernels, args.found, args.update, args.accept_unwatched)
        for line in bad:
            print(f"matrix: error: {line}")
        return 1 if bad else 0
    todo = chosen(args, m)
    if args.cells:
        print(cells(todo, args.json), end="\n" if todo or args.json else "")
        return 0
    if args.packages:
        print(" ".join(sorted({p for b in todo for p in packages(b)})))
        return 0
    if args.unpack:
        wanted = sorted({u for b in todo for u in unpacked(b)})
        return subprocess.run([tables.PROOF / "host" / "unpack.sh", UNPACKED, *wanted]).returncode if wanted else 0
    return run_all([(a, own_words(part, shared)) for a, part in zip(runs, parts)], m, len(runs) > 1)


# What joins runs of builds into one (main): their builds share the cores.
THEN = "--then"


def parsed(parser, part, m):
    """One run's arguments, checked."""
    args, levels = parser.parse_known_intermixed_args(part)
    # A kernel set's folder may come first: a path with a "/", or a folder of the current one that is not
    # named as a target is.
    first = args.names[0] if args.names else None
    if first and ("/" in first or (Path(first).is_dir() and first not in {t.name for t in m.targets})):
        if args.kernels:
            parser.error("a kernel set's folder, or --kernels, not both")
        args.kernels = Path(args.names.pop(0)).resolve()
    args.kernels = args.kernels or tables.CHECKER_SET
    if any(not re.fullmatch(r"-O\w*", level) for level in levels) or (levels and len(args.names) != 2):
        parser.error(f"levels follow a target and a compiler: {parser.prog} riscv64 clang-15 -O2 -Os")
    if args.json and not args.cells:
        parser.error("--json goes with --cells")
    args.names += levels
    if not (args.kernels / "kernel_set.hpp").exists():
        tables.fail(f"matrix: error: {args.kernels}: no kernel set (no kernel_set.hpp)")
    return args


def own_words(part, shared):
    """A run's arguments as its lines name it: without the options that all the joined runs share (the
    parser's actions named), given as "--into X", "--into=X" or "-jN"."""
    words, skip = [], False
    for word in part:
        given = next((o for a in shared for o in a.option_strings
                      if word == o or word.startswith(o + "=") or (len(o) == 2 and word.startswith(o))), None)
        if not skip and given is None:
            words.append(word)
        skip = not skip and word == given
    return " ".join(words)


@dataclass
class Run:
    """One run of builds among those that --then joins: its arguments, its builds, and what they left."""
    args: argparse.Namespace
    said: str  # its arguments, as its lines name it where runs are joined
    todo: list
    skipped: list
    options: Options
    failing: dict
    endings: list
    rows_files: list
    start: float = None
    end: float = None


def run_all(asked, m, joined):
    """The runs of builds, [(arguments, its words)], as one: every group of builds (the cells of one target
    and compiler in turn, in one directory; the two full configurations of one, Debug first) of every run
    goes into one queue, the full configurations' first and the slowest of them first, then the cells', in
    the order of the runs; each starts, in that order, when the cores it takes are free (half of them a
    full configuration, one a cell), so that the cells fill the cores to the end. Each run's grids follow,
    in order, each judged against its own set's tables. Its status: 1 where a build of any did not pass
    (or, with CI=true, one was skipped), SKIPPED where some were skipped, else 0."""
    ci = os.environ.get("CI") == "true"
    jobs = asked[0][0].jobs
    runs = []
    for args, said in asked:
        todo = chosen(args, m)
        skipped = [b for b in todo if lacks(b)]
        options = Options(max(1, jobs // 2) if args.full else 1, args.update, args.accept_unwatched, args.timeout)
        runs.append(Run(args, said or "the kernel matrix", [b for b in todo if b not in skipped], skipped,
                        options, tables.failures(args.kernels / tables.FAILURES_NAME), [], []))
    queue = []
    for full in (True, False):
        for r in (r for r in runs if r.args.full == full):
            groups = {}
            for b in r.todo:
                groups.setdefault((b.target.name, b.compiler, b.full), []).append(b)
            queue += [(r, g) for g in sorted(groups.values(), key=lambda g: g[0].target.runs not in SLOWEST)]
    # (a directory's builds run in turn, in one group: two runs' builds may not share one)
    shared = [d for d, n in collections.Counter(d for _, g in queue for d in dict.fromkeys(b.directory for b in g)).items()
              if n > 1]
    if shared:
        tables.fail(f"matrix: error: runs that {THEN} joins build in one directory, {shared[0]}: name the builds in one run")
    count = sum(len(r.todo) for r in runs)
    if joined:
        print(f"== {count} builds of {len(runs)} runs, on {jobs} cores: {max(1, jobs // 2)} for each full configuration, "
              "one for each cell", flush=True)
    else:
        print(f"== {count} builds, {max(1, jobs // runs[0].options.jobs)} side by side", flush=True)
    start = time.monotonic()
    signal.signal(signal.SIGTERM, stopped)
    wine = None
    if any(b.target.runs == "wine" for r in runs for b in r.todo):
        wine = wine_server(asked[0][0].into)
        if wine is None:
            return 1
    for r in runs:
        if not r.args.full and r.todo:
            shutil.rmtree(r.todo[0].carried, ignore_errors=True)
    # (each run's Options.jobs: the cores a build of it takes, at most those of the run)
    free, turn, printing = [max(1, jobs)], threading.Condition(), threading.Lock()

    def of_set(kernels):
        """What a line of a joined run says before a build or a failure of another set than the checker's."""
        return f"{kernels.name}/" if joined and kernels != tables.CHECKER_SET else ""

    def one(r, group):
        try:
            r.start = r.start or time.monotonic()
            results = run(group, r.options, r.failing)
        finally:
            with turn:
                free[0] += r.options.jobs
                turn.notify_all()
        with printing:
            r.end = time.monotonic()
            for b, ended, log, seconds, said in results:
                r.endings.append((b, ended))
                print(f"{ended:<9} {of_set(b.kernels)}{b.name} ({seconds:.0f} s){said}{'' if ended == 'passed' else ': ' + str(log)}",
                      flush=True)
                if ended not in ("passed", "compiler"):
                    for line in why(log.read_text()):
                        print("          " + line)
                r.rows_files.append(log.with_suffix(".rows"))

    pool = concurrent.futures.ThreadPoolExecutor(max(1, len(queue)))
    running = []
    try:
        for r, group in queue:
            with turn:
                while free[0] < r.options.jobs:
                    turn.wait(1)
                free[0] -= r.options.jobs
            running.append(pool.submit(one, r, group))
        for done in concurrent.futures.as_completed(running):
            done.result()
    except BaseException:
        STOPPING.set()  # no build starts another step, and each step running is stopped
        for process in list(RUNNING):
            kill(process)
        pool.shutdown(cancel_futures=True)
        raise
    finally:
        pool.shutdown()
        if wine:
            stop_wine(wine)
    status = 0
    for r in runs:
        passed = sum(ended == "passed" for _, ended in r.endings)
        listed = sum(ended == "compiler" and r.failing.get(b.key) is not None for b, ended in r.endings if not b.full)
        seconds = (r.end - r.start) if joined and r.start else time.monotonic() - start
        print(f"== {r.said + ': ' if joined else ''}{passed} passed, {listed} whose compiler fails as "
              f"{tables.FAILURES_NAME} lists, {len(r.endings) - passed - listed} did not, {len(r.skipped)} skipped "
              f"in {seconds:.0f} s")
        for b in r.skipped:
            print(f"   skipped {b.name}: needs {' '.join(lacks(b))}")
        bad = report(r.rows_files, r.args.kernels, r.args.found, r.args.update, r.args.accept_unwatched)
        named = of_set(r.args.kernels).replace("/", ": ")
        for line in bad:
            print(f"matrix: error: {named}{line}")
        if bad or (r.skipped and ci):
            status = 1
        elif r.skipped and status == 0:
            status = SKIPPED
    return status


# The status of a run in which no build failed but some were skipped for want of their packages (outside
# CI, where that fails the run): no build that did not run is a pass (ctest's tests take it as skipped).
SKIPPED = 77


if __name__ == "__main__":
    sys.exit(main())
