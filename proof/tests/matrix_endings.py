#!/usr/bin/env python3
"""How the matrix says a build ended, from its steps, its log and its verdict's rows file: a table of
builds, each as the matrix would find it, with the ending it must give. A build whose verdict differs
while another of its tests fails is broken, not merely differing, so that --update, which writes the
rows of builds that differ, still fails for it; a test that ctest stopped for its time-out times the
build out.

    matrix_endings.py <folder>
"""
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
sys.path.insert(0, str(HERE.parent / "host"))
import matrix  # noqa: E402
import rows  # noqa: E402
import tables  # noqa: E402

FAILED = "The following tests FAILED:\n"
# (what, the step that failed, the verdict's ending in its rows file or None for none, the log, the ending)
CASES = [
    ("every test passed", None, "passed", "100% tests passed", "passed"),
    ("the verdict alone failed, its rows differ", matrix.TEST, "differs", FAILED + "\t  3 - verdict (Failed)\n", "differs"),
    ("the verdict failed, and another test", matrix.TEST, "differs",
     FAILED + "\t  3 - verdict (Failed)\n\t  7 - program_report (Failed)\n", "broken"),
    ("the verdict passed, and another test failed", matrix.TEST, "passed", FAILED + "\t  7 - program_report (Failed)\n",
     "broken"),
    ("ctest stopped a test at its time-out", matrix.TEST, "differs", FAILED + "\t  3 - verdict (Timeout)\n", "timed-out"),
    ("ctest stopped the verdict before it wrote its rows", matrix.TEST, None, "***Timeout 1500 sec\n" + FAILED +
     "\t  3 - verdict (Timeout)\n", "timed-out"),
    ("the verdict timed out a program", matrix.TEST, "timed-out", FAILED + "\t  3 - verdict (Failed)\n", "timed-out"),
    ("no witness watched it", matrix.TEST, "unwatched", FAILED + "\t  3 - verdict (Failed)\n", "unwatched"),
    ("the compiler failed", matrix.BUILD, None, "fatal error: error in backend: Unsupported instruction\n", "compiler"),
    ("the build broke", matrix.BUILD, None, "FAILED: proof/kernel_code\n", "broken"),
]


def main(argv):
    work = Path(argv[1]).resolve()
    shutil.rmtree(work, ignore_errors=True)
    target = tables.matrix().target("x86-64")
    wrong = 0
    for what, failed_at, verdict, log, expected in CASES:
        build = matrix.Build(target, "gcc-12", "-O2", into=work)
        (build.directory / "proof").mkdir(parents=True, exist_ok=True)
        own = build.directory / "proof" / "findings.rows"
        own.unlink(missing_ok=True)
        if verdict:
            rows.write(own, rows.Ran(build.key, verdict, {"check": ("kernel_code",)}))
        ended = matrix.ending(build, failed_at, False, log, {})[0]
        if ended != expected:
            print(f"matrix_endings: error: {what}: the build ended {ended}, not {expected}")
            wrong += 1
    # --update writes the rows of a build that differs, but fails where one broke
    build = matrix.Build(target, "gcc-12", "-O2", into=work)
    rows.write(build.directory / "proof" / "findings.rows", rows.Ran(build.key, "differs", {"check": ("kernel_code",)}))
    ended, _, words, why = matrix.ending(build, matrix.TEST, False, CASES[2][3], {})
    build.log.parent.mkdir(parents=True, exist_ok=True)
    matrix.write_rows(build, ended, words, why)
    kernels = work / "set"
    kernels.mkdir()
    (kernels / "kernel_set.hpp").write_text("// a set of no kernel, which no build compiles\n")
    run = subprocess.run([sys.executable, "-B", str(HERE.parent / "matrix.py"), "--kernels", str(kernels), "--merge",
                          str(build.log.with_suffix(".rows")), "--update"], stdout=subprocess.PIPE, text=True)
    if run.returncode != 1 or "its test program_report failed" not in run.stdout:
        print(f"matrix_endings: error: --update of a build whose other test failed ended {run.returncode}, not 1, "
              f"or did not say so:\n{run.stdout}")
        wrong += 1
    if not wrong:
        print(f"matrix_endings: {len(CASES)} builds ended as their steps, logs and verdicts say; --update fails a broken one")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
