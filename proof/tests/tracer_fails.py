#!/usr/bin/env python3
"""The path witness fails with one line, and within its time-out, when its tracer dies early or hangs:
a stand-in for qemu that lists the program's bodies as qemu would, then, asked to watch, stops at once
with a status of its own, or never ends.

    tracer_fails.py dies|hangs <program>
"""
import os
import stat
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HOST = Path(__file__).resolve().parent.parent / "host"
# The stand-in: with -plugin it is asked to watch; without, it runs the program, for its listing.
TRACER = """#!/bin/sh
case "$1" in
-plugin) {behaviour} ;;
*) exec "$@" ;;
esac
"""
BEHAVIOUR = {"dies": "echo 'qemu: fatal: the stand-in stops' >&2; exit 3", "hangs": "exec sleep 600"}
TIMEOUT = 3


def main(argv):
    how, program = argv[1], argv[2]
    with tempfile.TemporaryDirectory() as work:
        tracer, plugin = Path(work) / "qemu-stand-in", Path(work) / "qemu_paths.so"
        tracer.write_text(TRACER.format(behaviour=BEHAVIOUR[how]))
        tracer.chmod(tracer.stat().st_mode | stat.S_IEXEC)
        plugin.write_bytes(b"")
        start = time.monotonic()
        run = subprocess.run([sys.executable, "-B", str(HOST / "path_witness.py"), str(tracer), "objdump", program,
                              "x86", "--plugin", str(plugin), "--timeout", str(TIMEOUT)],
                             stdout=subprocess.PIPE, text=True, timeout=60, env=dict(os.environ, LC_ALL="C"))
        seconds = time.monotonic() - start
    lines = run.stdout.splitlines()
    errors = [line for line in lines if line.startswith("path_witness: error:")]
    if run.returncode == 0 or len(errors) != 1 or len(lines) != 1 or seconds > TIMEOUT + 20:
        print(f"tracer_fails: error: a tracer that {how}: the witness exited {run.returncode} after {seconds:.0f} s, "
              f"saying:\n{run.stdout}")
        return 1
    print(f"tracer_fails: a tracer that {how}: the witness fails in {seconds:.1f} s with: {errors[0]}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
