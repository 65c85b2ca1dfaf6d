#!/usr/bin/env python3
"""Where a program's bodies lie, as the scan and the witness read it: the program's own listing of them,
and its symbol table.

A program of the proof (kernel_code, kernel_loops) run with --list prints each body it calls, by the
address that its function pointer holds, and the two functions the witness watches it from:

    <program>: watch <address of call_every_value> <address of paths_done>
    <program>: body <address> <first value> <last value> <kernel> <code>
    <program>: body <address> 0 <last tuple's number> <kernel> <code> tuples <first>..<last>,...

(the second where the pass has several arguments, or tries a choice of its values: its calls are named
by their tuples' numbers, in the order of tuples.hpp, of each argument's range), so that no tool looks
for a kernel by its name: a template's instance, a function in a namespace, one of another symbol's
name are found alike. The symbol table gives each function's start and size (an ELF
symbol has its size, but one of top-level asm without .size; a PE symbol has none: such a function ends
where the next symbol of its section begins, or its section ends, as objdump's own listing cuts it). A
WebAssembly program's function pointers are indices into its table, whose elements name the functions
(wasm_probes.py reads them). Every program that the tools start here has a time-out.

    bodies.py <program> [<runner>...]    the listing, as the program prints it under its runner
"""
import bisect
import os
import re
import signal
import subprocess
import sys
import tempfile
from typing import NamedTuple

# "<program>: watch <caller> <done>", "<program>: body <address> <first> <last> <kernel> <code>"
WATCH = re.compile(r"^\w+: watch (0x[0-9a-f]+) (0x[0-9a-f]+)$")
BODY = re.compile(r"^\w+: body (0x[0-9a-f]+) (-?\d+) (-?\d+) (\S+) (body|inlined)(?: tuples (\S+))?$")
# objdump -h of a PE program: <index> <name> <size> <address>; objdump -t: each symbol's section
# (numbered from 1), its type (20: a function) and its offset in the section
PE_SECTION = re.compile(r"^\s*(\d+) (\S+)\s+([0-9a-f]+)\s+([0-9a-f]+)\s")
PE_SYMBOL = re.compile(r"^\[\s*\d+\]\(sec\s+(\d+)\)\(fl [^)]*\)\(ty\s+([0-9a-f]+)\)\(scl\s+\d+\) \(nx \d+\) "
                       r"0x([0-9a-f]+) (.+)$")


class Body(NamedTuple):
    address: int  # the function's entry, as its pointer holds it (Thumb's bit 0 cleared); wasm: its index
    first: int  # the argument values of its calls, from first to last, in order, or their tuples' numbers
    last: int
    kernel: str  # <pass>_<label>, or the fixture's branching_fixture
    code: str  # body (the kernel out of line) or inlined (in a loop)
    tuples: str = ""  # where first and last are tuples' numbers, each argument's range: "0..255,-8..7"

    @property
    def values(self):
        return self.last - self.first + 1


class Listing(NamedTuple):
    caller: int  # call_every_value, which calls every body, each at every argument value
    done: int  # paths_done, which it calls at the end
    bodies: list


class Function(NamedTuple):
    name: str  # as objdump names it, demangled
    start: int
    size: int


def listing(stdout, isa):
    """What a program's --list printed, or None where it printed no watch line and no body; a Windows
    program's lines end in CR LF."""
    watch, found = None, []
    thumb = ~1 if isa == "arm" else ~0
    for line in stdout.replace("\r", "").splitlines():
        if m := WATCH.match(line):
            watch = [int(a, 16) & thumb for a in m.groups()]
        elif m := BODY.match(line):
            found.append(Body(int(m.group(1), 16) & thumb, int(m.group(2)), int(m.group(3)), m.group(4), m.group(5),
                              m.group(6) or ""))
    return Listing(*watch, found) if watch and found else None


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


# How long a reader of a program (objdump) may take before it is stopped
READ_TIMEOUT = 600


def read_out(command):
    """What a reader of a program (objdump) prints, in C's locale, or TimedOut where it does not end
    within READ_TIMEOUT."""
    try:
        return subprocess.run(command, stdout=subprocess.PIPE, text=True, env=dict(os.environ, LC_ALL="C"),
                              timeout=READ_TIMEOUT).stdout
    except subprocess.TimeoutExpired as e:
        raise TimedOut(f"{' '.join(command)} did not end within {READ_TIMEOUT} s, and was stopped", e.stdout or "")


def functions(objdump, program, isa):
    """The program's functions, from its symbol table, or a PE program's. An ELF function of size 0, and
    a symbol without a type in a code section (.text...) at which no function begins (top-level asm
    without .size, or without .type), reaches to the next symbol of its section, or the section's end, as
    a PE function does; a mapping symbol ($x, $d) marks code or data inside a function, and ends none."""
    table = read_out([objdump, "-t", "-C", program]).splitlines()
    headers = read_out([objdump, "-h", program]).splitlines()
    sections = [(int(m.group(1)), m.group(2), int(m.group(4), 16), int(m.group(3), 16))
                for m in filter(None, map(PE_SECTION.match, headers))]

    def reach(starts, start, section):
        """The size of a function that begins at start, to the next of its section's symbols (starts,
        ascending) or the section's end (section: its address and size)."""
        later = starts[bisect.bisect_right(starts, start):]
        end = sum(section)
        return min(later[0] if later else end, end) - start

    # every ELF symbol of objdump -t: value, flags (the last three: indirect, debugging or dynamic,
    # function, file or object), section, size, and before its name PowerPC's local entry point (0x60)
    every = re.compile(r"([0-9a-f]+) (.{7}) (\S+)\s+([0-9a-f]+)\s+(?:0x[0-9a-f]+ )?(.+)$")
    thumb = ~1 if isa == "arm" else ~0  # a Thumb function's symbol has bit 0 set
    elf = [(int(m.group(1), 16) & thumb, m.group(2), m.group(3), int(m.group(4), 16), m.group(5).strip())
           for m in filter(None, map(every.match, table))]
    typed = [(start, section, size, name) for start, flags, section, size, name in elf if flags[6] == "F"]
    begun = {start for start, _, _, _ in typed}
    loose = [(start, section, 0, name) for start, flags, section, _, name in elf
             if flags[4:] == "   " and section.startswith(".text") and not name.startswith("$") and start not in begun]
    named = {name: (base, size) for _, name, base, size in sections}
    starts = {}
    for start, flags, section, _, name in elf:
        if flags[5] != "d" and not name.startswith("$"):
            starts.setdefault(section, []).append(start)
    starts = {section: sorted(symbols) for section, symbols in starts.items()}
    found = []
    for start, section, size, name in typed + loose:
        if size == 0 and section in named and named[section][0] <= start < sum(named[section]):
            size = reach(starts[section], start, named[section])
        if size > 0 or start in begun:
            found.append(Function(name, start, size))
    if found or not any(map(PE_SYMBOL.match, table)):
        return found
    numbered = {number + 1: (base, size) for number, _, base, size in sections}  # as a PE symbol numbers them
    symbols = [(int(m.group(1)), numbered[int(m.group(1))][0] + int(m.group(3), 16), m.group(2) == "20", m.group(4))
               for m in filter(None, map(PE_SYMBOL.match, table)) if int(m.group(1)) in numbered]
    starts = {section: sorted({start for s, start, _, _ in symbols if s == section}) for section in numbered}
    for section, start, function, name in symbols:
        if function:
            found.append(Function(name.strip(), start, reach(starts[section], start, numbered[section])))
    return found


def at(table, address):
    """The function that begins at an address, the one of a size where several symbols do; None if none."""
    here = [f for f in table if f.start == address]
    return max(here, key=lambda f: f.size > 0, default=None)


def plain_name(symbol):
    """A function's name without its parameters, demangled by objdump or, from wasm-objdump, mangled."""
    mangled = re.match(r"_Z(\d+)", symbol)
    if mangled:
        end = mangled.end()
        return symbol[end:end + int(mangled.group(1))]
    return symbol.removeprefix("(anonymous namespace)::").split("(")[0]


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
