#!/usr/bin/env python3
"""Where a program's bodies lie, as the scan and the witness read it: the program's own listing of them
(its symbol table is disassembly.py's to read), and how the tools run the programs.

A program of the proof (kernel_code, kernel_loops) run with --list prints each body it calls, by the
address that its function pointer holds, and the two functions the witness watches it from:

    <program>: watch <address of call_every_value> <address of paths_done>
    <program>: helper <address>   (each function that a fixture calls, harness.hpp's)
    <program>: body <address> <first value> <last value> <kernel> <code>
    <program>: body <address> 0 <last tuple's number> <kernel> <code> tuples <first>..<last>,...
    <program>: body <address> 0 <last tuple's number> <kernel> <code> tuples ...,public:<first>..<last>,...
               publics <values>*<how many>,...

(the second where the pass has several arguments, or tries a choice of its values: its calls are named
by their tuples' numbers, in the order of tuples.hpp, of each argument's range; the third where some
argument is public, with the public values of its tuples in turn, as runs of tuples of the same, whose
paths the witnesses compare only with each other), so that no tool looks
for a kernel by its name: a template's instance, a function in a namespace, one of another symbol's
name are found alike, by the function of the symbol table that begins there. A WebAssembly program's
function pointers are indices into its table, whose elements name the functions
(wasm_probes.py reads them). Every program that the tools start here has a time-out.

    bodies.py <program> [<runner>...]    the listing, as the program prints it under its runner
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
from typing import NamedTuple

# "<program>: watch <caller> <done>", "<program>: body <address> <first> <last> <kernel> <code>"
WATCH = re.compile(r"^\w+: watch (0x[0-9a-f]+) (0x[0-9a-f]+)$")
HELPER = re.compile(r"^\w+: helper (0x[0-9a-f]+)$")
BODY = re.compile(r"^\w+: body (0x[0-9a-f]+) (-?\d+) (-?\d+) (\S+) (body|inlined)(?: tuples (\S+)(?: publics (\S+))?)?$")


class Body(NamedTuple):
    address: int  # the function's entry, as its pointer holds it (Thumb's bit 0 cleared); wasm: its index
    first: int  # the argument values of its calls, from first to last, in order, or their tuples' numbers
    last: int
    kernel: str  # <pass>_<label>, or the fixture's branching_fixture
    code: str  # body (the kernel out of line) or inlined (in a loop)
    tuples: str = ""  # where first and last are tuples' numbers, each argument's range: "0..255,-8..7"
    publics: str = ""  # where some argument is public, its calls' public values: "0*2000,1*2000,..."

    @property
    def values(self):
        return self.last - self.first + 1

    @property
    def secrets(self):
        """The places of its secret arguments: each but the public ones."""
        ranges = self.tuples.split(",") if self.tuples else ["0"]
        return {i for i, r in enumerate(ranges) if not r.startswith("public:")}

    def classes(self):
        """The public values of each call in turn, as text ("0/8"), or None where no argument is public."""
        if not self.publics:
            return None
        found = []
        for run in self.publics.split(","):
            values, _, count = run.rpartition("*")
            found += [values] * int(count)
        return found


class Listing(NamedTuple):
    caller: int  # call_every_value, which calls every body, each at every argument value
    done: int  # paths_done, which it calls at the end
    bodies: list
    helpers: frozenset = frozenset()  # the functions that the fixtures call


def listing(stdout, isa):
    """What a program's --list printed, or None where it printed no watch line and no body; a Windows
    program's lines end in CR LF."""
    watch, found, helpers = None, [], set()
    thumb = ~1 if isa == "arm" else ~0
    for line in stdout.replace("\r", "").splitlines():
        if m := WATCH.match(line):
            watch = [int(a, 16) & thumb for a in m.groups()]
        elif m := HELPER.match(line):
            helpers.add(int(m.group(1), 16) & thumb)
        elif m := BODY.match(line):
            found.append(Body(int(m.group(1), 16) & thumb, int(m.group(2)), int(m.group(3)), m.group(4), m.group(5),
                              m.group(6) or "", m.group(7) or ""))
    return Listing(*watch, found, frozenset(helpers)) if watch and found else None


class Failed(Exception):
    """A program that did not run as it must: one line says why."""


class TimedOut(Failed):
    """A program that did not end within its time-out, and was stopped: one line says so, and printed
    holds what it printed before it was stopped."""

    def __init__(self, line, printed):
        super().__init__(line)
        self.printed = printed


# The status of a tool of the proof where a program it ran did not end within its time-out
TIMED_OUT = 3
# How long a program that is stopped for its time-out has to say where it was (the proof's programs say
# which kernel they run, and at which tuple), before it is killed with all it started.
GRACE = 5


def run_for(command, timeout=None, env=None):
    """Runs a program (under its runner or tracer), in a session of its own so that a stop takes all it
    started: (its standard output, its status, the last line of its standard error). Its standard error
    goes to a file, which a server it starts (wine's) may keep open after it ends. Where it does not
    end within the time-out, it is asked to stop (SIGTERM), then killed, and TimedOut says so."""
    with tempfile.TemporaryFile("w+") as stderr:
        try:
            process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=stderr, text=True, env=env,
                                       start_new_session=True)
        except OSError as e:
            raise Failed(f"{' '.join(command)} cannot run: {e.strerror}")
        try:
            stdout, _ = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            stop(process, signal.SIGTERM)
            try:
                stdout, _ = process.communicate(timeout=GRACE)
            except subprocess.TimeoutExpired:
                stop(process, signal.SIGKILL)
                stdout, _ = process.communicate()
            stop(process, signal.SIGKILL)  # whatever it started
            raise TimedOut(f"{' '.join(command)} did not end within {timeout:g} s, and was stopped", stdout or "")
        stderr.seek(0)
        said = (stderr.read().strip().splitlines() or [""])[-1]
    return stdout, process.returncode, said


def stop(process, how):
    try:
        os.killpg(process.pid, how)
    except ProcessLookupError:
        pass


def run_within(command, timeout=None, env=None):
    """A program's standard output, or Failed where it does not end within the time-out or ends with
    another status than 0 (run_for)."""
    stdout, status, said = run_for(command, timeout, env)
    if status != 0:
        raise Failed(f"{' '.join(command)} stopped with status {status} {said}".rstrip())
    return stdout


def run_listing(command, isa, timeout=None, env=None):
    """The listing of the program that command runs with --list: (listing or None, what went wrong)."""
    try:
        found = listing(run_within([*command, "--list"], timeout, env), isa)
    except Failed as e:
        return None, str(e)
    return (found, None) if found else (None, f"{' '.join(command)} --list listed no body")


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    found, problem = run_listing([*argv[2:], argv[1]], "")
    if found is None:
        print(f"bodies: error: {problem}")
        return 1
    print(f"caller {found.caller:#x}, done {found.done:#x}")
    for body in found.bodies:
        calls = f"tuples of {body.tuples} {body.first}..{body.last}" if body.tuples else f"{body.first}..{body.last}"
        print(f"{body.address:#x} {calls} {body.kernel} {body.code}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
