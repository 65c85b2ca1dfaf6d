#!/usr/bin/env python3
"""Watches the code that each body of a program runs at each argument value, and the memory it loads and
stores at, and counts its paths and its sequences of addresses: under qemu-user with a plugin of its own
(qemu_paths.cpp), or a WebAssembly program under Node.js with probes of its own (wasm_probes.py,
wasm_watch.mjs).

    path_witness.py <tracer> <objdump> <program> <isa> [--plugin <qemu_paths.so>]
                    [--wine <preloader> <loader>] [--build <target> <flags> <compiler> <level> <mends>] [--carry <directory>]
                    [--branching <kernel>] [--addressing <kernel>] [--timeout <seconds>] [--ran <file>]
                    [--cpus <cpu>,...]

The program (kernel_code or kernel_loops) lists its bodies with --list (bodies.py): each by the address
its function pointer holds, with the argument values of its calls, its kernel and its code; with
--paths it calls each body once (call_each_once: its first call's set-up, which the tracer does not
watch, as it watches nothing before call_every_value runs), then each body at every value, in the
order of the listing, from call_every_value, then calls paths_done. A call's path is everything that runs from its body's entry on, wherever that code
lies, up to where control is back in call_every_value: the body has returned, however often it went
through its own entry. The tracer hands the witness, for each call, its body's entry, a digest of its
path (the blocks qemu starts, or the probes a WebAssembly call passes, in order), a digest of its
accesses (each load and store in order, by address, width and direction), and whether any of its path
lay outside the body's own function. A body that runs straight through runs one path at every value;
one whose path depends on its argument runs several, which the witness writes as a row of kind "paths"
(tables.Paths). A body whose addresses depend on its argument (a table read at an index of it) makes
a row of kind "addresses", its argument values parted by their sequences of addresses, written as
paths are.

The addresses of one call compare with those of the next because the program makes every call alike:
from the same function at the same depth of its stack, so that the body's frame lies at one address;
with its arguments and results in the same buffers (program.hpp's results, kernel_loops' row). What
differs from call to call is then the body's own doing.

tracer qemu-<cpu>: the program lies at fixed addresses (linked -no-pie, or a PE program without a base
that its loader may choose), where the symbol table says each function lies. --wine: the program is a
Windows one, and qemu runs wine's own loader, <preloader> <loader> (i386 Linux programs, of
wine32-preloader and wine32), which runs it in qemu's process; WINELOADERNOEXEC=1 keeps the loader
from starting the preloader anew, outside qemu. WINEPREFIX and WINEDEBUG are the environment's.
tracer node (isa wasm): Node.js runs a copy of the module with its probes; a function pointer is an
index into the module's table, whose elements name the function.

--branching: the kernel of a fixture with an if, which must run more paths than one, else the witness
is blind and fails. --addressing: the kernel of a fixture that reads a table at an index of its argument,
which must make more sequences of addresses than one, else the witness is blind and fails. Neither
fixture makes a row. --timeout: how long the tracer may run the program (600 s), after which it is
stopped and the witness fails. Each failure of the witness itself is one line, "path_witness: error:
..."; each body's paths are one line, and each row that the witness finds (--build gives its key) one
line "path_witness: row: ...".

--ran: a file that gets the code that the calls ran, for the branch scan (its --ran), which tells
code that ran from code that no call reached: a line "code <start> <end>" (hexadecimal, the end
excluded) for each block of code that ran, and "went <start> <end> <to>" for each way a call went
from such a block to another that does not follow it, by which the scan follows a call through a
register; or for WebAssembly "function <number>" for each function in which a call passed a probe, and
"went <number> <number>" for each function from which a call went on to another. Of a
program whose paths are carried, its bodies' functions, what the record carries of the code that ran
outside them, and the ways its calls went from one function's block to another function's entry
(--carry).

--cpus: the CPUs that qemu is given besides its own (targets.txt's cpus), where a call went on from
code that no function holds to a function's entry: a static program's PLT stub, an ifunc's, whose
resolver chose that function for qemu's CPU at start-up. The program is watched once more under each,
which may make the resolver choose another, and so each function that some CPU the tracer can run
chooses is watched: a body runs several paths where it does under any of them, and the file of --ran
holds what the calls ran under each. A CPU that the program does not run on is named and left out.

--carry: the paths that programs watched before left in a directory, one file each. Where every body
that the program lists is byte for byte, with its sample values, a body of a program watched there by
the same tracer, and every function in which its calls ran code outside the bodies is in this program
too, by name and byte for byte, the same instructions take the same branches at the same sample
values: its paths are carried from there, and the program is not watched again; what ran outside the
bodies is carried with them, from each function's start, and so are the ways from function to
function. A program that is watched leaves its paths there, with what its calls ran outside the
bodies, where all of that lies in functions of its symbol table (in WebAssembly: where each call ran
its body's code alone).
"""
import collections
import hashlib
import json
import os
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

import bodies
import disassembly
import ifuncs
import tables
import wasm_probes
from bodies import Failed, TimedOut, run_within

USAGE = ("path_witness.py <tracer> <objdump> <program> <isa> [--plugin <qemu_paths.so>] [--wine <preloader> <loader>]"
         " [--build <target> <flags> <compiler> <level> <mends>] [--carry <directory>]"
         " [--branching <kernel>] [--addressing <kernel>] [--timeout <seconds>] [--ran <file>] [--cpus <cpu>,...]")
HERE = Path(__file__).resolve().parent
WATCH_MJS = HERE / "wasm_watch.mjs"
TUPLES_HPP = HERE.parent / "target" / "tuples.hpp"  # which tuples each number names
LAST, OPEN_AT_END = 0xFFFFFFFF, 0xFFFFFFFF  # the records' marks (qemu_paths.cpp)
RECORD = 24  # bytes: entry, outside (32 bits each), the path's digest, the accesses' digest (64 bits each)


class Tracer:
    """How a program is run and watched: under qemu-user with the plugin, or a WebAssembly one under
    Node.js with its probes."""

    def __init__(self, tracer, objdump, program, isa, wine, plugin, timeout, work, cpus=()):
        self.tracer, self.objdump, self.program, self.isa = tracer, objdump, program, isa
        self.cpus = cpus  # the CPUs qemu is given, one run each, where a call went on from an ifunc's stub
        self.wine, self.plugin, self.timeout, self.work = wine, plugin, timeout, Path(work)
        self.digests = {}  # of functions' bytes, by their start
        self.env = dict(os.environ, WINELOADERNOEXEC="1") if wine else None
        if isa == "wasm":
            try:
                module = Path(program).read_bytes()
                copy, self.sites = wasm_probes.probe(module)
                self.code = wasm_probes.code(module)
            except (wasm_probes.Unreadable, IndexError, OSError) as e:
                raise Failed(f"{program}: no module whose probes this witness can place: {e}")
            self.copy = self.work / "probed.wasm"
            self.copy.write_bytes(copy)
            self.table = None
        else:
            self.table = disassembly.functions(objdump, program, isa)
            self.holding = disassembly.containing(self.table)

    def command(self, watch=None, out=None, ran=None, cpu=None):
        if self.isa == "wasm":
            return [self.tracer, "--no-warnings", str(WATCH_MJS), str(self.copy), str(watch or self.work / "none.json"),
                    str(out or os.devnull)]
        plugin = ["-plugin", f"{self.plugin},watch={watch},out={out}" + (f",ran={ran}" if ran else "")] if watch else []
        return [self.tracer, *(["-cpu", cpu] if cpu else []), *plugin, *self.wine, self.program]

    def listing(self, cpu=None):
        if self.isa == "wasm":
            (self.work / "none.json").write_text(json.dumps({"functions": [], "entries": [], "caller": -1, "done": -1}))
        found = bodies.listing(run_within(self.command(cpu=cpu) + ["--list"], self.timeout, self.env), self.isa)
        if found is None:
            raise Failed(f"{self.program} --list under {self.tracer} listed no body")
        return found

    def function(self, address):
        """(start, size) of the function at an address; for wasm, the function's index."""
        if self.isa == "wasm":
            index = self.sites["table"].get(address)
            if index is None:
                raise Failed(f"{self.program}: no function at index {address} of its table")
            return index
        found = disassembly.at(self.table, address)
        if found is None and self.holding(address) is None:
            return address, 1  # code of no function: a static program's PLT stub, an ifunc kernel's entry
        if found is None or found.size == 0:
            raise Failed(f"{self.program}: no function of its symbol table begins at {address:#x}")
        return found.start, found.size

    def outside_code(self, ran, entries):
        """What the calls ran outside the bodies' functions, as a record to carry: "outside", [name, digest
        of its bytes, [[start, end], ...] from its start] for each function that holds it, and "went",
        [from, [start, end] of its block from its start, to] (each function as named gives it) for each
        way a call went from a block to another function's entry; None where some of it lies in no
        function of the symbol table (a shared library's, a PLT's stub), or in WebAssembly."""
        if self.isa == "wasm":
            return None
        own = {self.function(e) for e in entries}
        holding, held, went = self.holding, {}, []
        for line in Path(ran).read_text().splitlines():
            kind, *words = line.split()
            start, end = (int(word, 16) for word in words[:2])
            symbol = holding(start)
            if symbol is None or end > symbol.start + symbol.size:
                return None  # code of no function the symbol table holds, or beyond its end
            block = [start - symbol.start, end - symbol.start]
            if kind == "went":
                to = holding(int(words[2], 16))
                if to is None:
                    return None
                if to.start == int(words[2], 16) and to != symbol:  # a call's or a jump's, the scan's to follow
                    went.append([self.named(symbol), block, self.named(to)])
            elif (symbol.start, symbol.size) not in own:
                held.setdefault(symbol, []).append(block)
        return {"outside": [[*self.named(symbol), sorted(blocks)] for symbol, blocks in sorted(held.items())],
                "went": sorted(went)}

    def named(self, symbol):
        """A function as a record names it: its name and the digest of its bytes."""
        if symbol.start not in self.digests:
            self.digests[symbol.start] = hashlib.sha256(self.bytes_of(symbol.start).encode()).hexdigest()
        return [symbol.name, self.digests[symbol.start]]

    def relocated(self, record):
        """The lines of a ran file of what a carried record says ran outside the bodies, and of where the
        calls went from function to function, where this program holds each of those functions by name,
        byte for byte; None where it does not."""

        def start(name, digest):
            symbol = next((f for f in self.table if f.name == name and f.size), None)
            if symbol is None or self.named(symbol)[1] != digest:
                raise LookupError(name)
            return symbol.start
        lines = []
        try:
            for name, digest, blocks in record.get("outside", []):
                at = start(name, digest)
                lines += [f"code {at + begin:x} {at + end:x}" for begin, end in blocks]
            for source, (begin, end), to in record.get("went", []):
                at = start(*source)
                lines.append(f"went {at + begin:x} {at + end:x} {start(*to):x}")
        except LookupError:
            return None
        return lines

    def own_code(self, entries):
        """The lines of a ran file that name the bodies' own functions."""
        if self.isa == "wasm":
            return [f"function {self.function(e)}" for e in entries]
        return [f"code {start:x} {start + size:x}" for start, size in map(self.function, entries)]

    def bytes_of(self, address):
        """The body's bytes, in hex, as the program holds them; "" for a PLT stub's, whose paths are never
        carried (what it jumps to is chosen at start-up)."""
        if self.isa == "wasm":
            return self.code[self.function(address)].hex()
        if disassembly.at(self.table, address) is None:
            return ""
        return disassembly.code_bytes(self.program, *self.function(address)).hex()

    def name_of(self, address):
        found = disassembly.at(self.table, address)
        return found.name if found else f"{address:#x}"

    def stubs_left(self, ran):
        """The ways in a ran file from code that no function holds (a static program's PLT stub: an
        ifunc's) to a function's entry, {(the stub's block, the function's name)}."""
        if self.isa == "wasm":
            return set()
        holding, ways = self.holding, set()
        for line in Path(ran).read_text().splitlines():
            kind, *words = line.split()
            if kind == "went" and holding(int(words[0], 16)) is None:
                to = holding(int(words[2], 16))
                if to is not None and to.start == int(words[2], 16):
                    ways.add((int(words[0], 16), to.name))
        return ways

    def watch(self, listed, entries, ran=None, cpu=None):
        """The records of the calls of --paths, field by field (Records), under qemu's own CPU or the one
        named; where ran names a file, the tracer writes there what the calls ran."""
        watch, out = self.work / "watch", self.work / "records"
        if self.isa == "wasm":
            watch.write_text(json.dumps({"functions": self.sites["functions"], "accesses": self.sites["accesses"],
                                         "entries": [self.sites["entries"][self.function(e)] for e in entries],
                                         "caller": self.function(listed.caller), "done": self.function(listed.done),
                                         **({"ran": str(ran)} if ran else {})}))
        else:
            if not self.plugin or not os.path.isfile(self.plugin):
                raise Failed(f"no plugin that hands qemu's calls to the witness (--plugin qemu_paths.so, which the "
                             f"build makes): {self.plugin or 'none named'}")
            ranges = [("caller", *self.function(listed.caller)), ("done", *self.function(listed.done))]
            ranges += [("body", *self.function(e)) for e in entries]
            watch.write_text("".join(f"{item} {start:x} {start + size:x}\n" for item, start, size in ranges))
        run_within(self.command(watch, out, ran, cpu) + ["--paths"], self.timeout, self.env)
        if ran and not Path(ran).exists():
            raise Failed(f"{self.tracer} wrote no file of the code that the calls ran")
        data = out.read_bytes() if out.exists() else b""
        words = memoryview(data[:len(data) - len(data) % RECORD])
        halves, wholes = words.cast("I"), words.cast("Q")
        return Records(halves[0::6].tolist(), halves[1::6].tolist(), wholes[1::3].tolist(), wholes[2::3].tolist())


@dataclass
class Records:
    """What the tracer recorded of each call, a list per field, one element per call in order: its body's
    entry number, its places outside the body's function, its path's digest, its accesses' digest."""
    entries: list
    outside: list
    paths: list
    accesses: list

    def __len__(self):
        return len(self.entries)

    def cut(self, start, stop):
        return Records(*(field[start:stop] for field in (self.entries, self.outside, self.paths, self.accesses)))


def parted(digests, first, classes=None):
    """The argument values of a body's calls parted by one of their records' digests, as Paths. Where some
    argument is public (classes: each call's public values), the calls of the same public values alone
    are compared: where each such class runs one path, that is the body's one path; else the paths are
    those of the classes that run several, parted by their digests."""
    if digests.count(digests[0]) == len(digests):  # one digest at every value: the common case, counted at once
        return str(tables.Paths.of([range(first, first + len(digests))]))
    groups = {}
    for number, digest in enumerate(digests):
        groups.setdefault((classes[number] if classes else None, digest), []).append(first + number)
    paths_of_class = collections.Counter(c for c, _ in groups)
    shown = [values for (c, _), values in groups.items() if paths_of_class[c] > 1]
    return str(tables.Paths.of(shown or [range(first, first + len(digests))]))


def paths_of(listed, entries, records, program):
    """Each listed body's paths and addresses, [(paths, addresses)] in its order, and whether every call
    ran its body's own code alone."""
    if not len(records) or records.entries[-1] != LAST:
        raise Failed(f"{program}: paths_done did not run where the listing says, so the last call's end is not known")
    alone, found, start = True, [], 0
    for body in listed.bodies:
        calls, start = records.cut(start, start + body.values), start + body.values
        number = entries.index(body.address)
        if len(calls) != body.values or calls.entries.count(number) != body.values:
            raise Failed(f"{body.kernel} ({body.code}): {len(calls)} calls seen in its turn, for {body.values} "
                         "argument values")
        if OPEN_AT_END in calls.outside:
            raise Failed(f"{body.kernel} ({body.code}): a call did not return to call_every_value")
        alone = alone and calls.outside.count(0) == body.values
        classes = body.classes()
        if classes is not None and len(classes) != body.values:
            raise Failed(f"{body.kernel} ({body.code}): its listing gives {len(classes)} calls' public values, for "
                         f"{body.values} tuples")
        found.append((parted(calls.paths, body.first, classes), parted(calls.accesses, body.first, classes)))
    if start < len(records) - 1:
        raise Failed(f"{program}: {len(records) - 1 - start} calls after the last that it lists")
    return found, alone


def fingerprint(tracer, listed, bytes_of):
    """What makes two programs' paths the same: this witness and its tracer's part, the tracer, the ISA,
    which tuples a pass tries, and each listed body's sample values or tuples, kernel, code and bytes,
    wherever it lies."""
    h = hashlib.sha256(Path(__file__).read_bytes())
    parts = [HERE / "wasm_probes.py", WATCH_MJS] if tracer.isa == "wasm" else [tracer.plugin]
    parts.append(TUPLES_HPP)
    for part in parts:
        h.update(Path(part).read_bytes() if part and os.path.isfile(part) else b"")
    h.update(f"{os.path.basename(tracer.tracer)} {tracer.isa} {bool(tracer.wine)}".encode())
    for body in listed.bodies:
        calls = f"{body.first} {body.last} {body.tuples}"
        h.update(f"\n{calls} {body.kernel} {body.code} {bytes_of[body.address]}".encode())
    return h.hexdigest()


def watch(tracer, carry=None, origin=None, listed=None, ran=None):
    """Each listed body's paths and addresses, in the order of the listing (read now, unless given), and
    where they were carried from (None: watched now); where ran names a file, what the calls ran, there."""
    listed = listed or tracer.listing()
    entries = list(dict.fromkeys(body.address for body in listed.bodies))
    stored = None
    if carry:
        bytes_of = {address: tracer.bytes_of(address) for address in entries}
        stored = Path(carry) / (fingerprint(tracer, listed, bytes_of) + ".json")
        earlier = json.loads(stored.read_text()) if all(bytes_of.values()) and stored.exists() else None
        outside = earlier and tracer.relocated(earlier)
        if outside is not None:
            if ran:
                Path(ran).write_text("".join(line + "\n" for line in tracer.own_code(entries) + outside))
            return listed, [tuple(both) for both in earlier["paths"]], earlier["from"]
    if stored or tracer.cpus:  # the tracer's file of what ran, which a record to carry and forcing need
        ran = ran or tracer.work / "ran"
    found, alone = paths_of(listed, entries, tracer.watch(listed, entries, ran), tracer.program)
    if tracer.cpus and (tracer.stubs_left(ran) or ifuncs.Elf(tracer.program).resolvers(in_data=True)):
        found = forced(tracer, listed, entries, ran, found)
    outside = {} if alone else tracer.outside_code(ran, entries) if stored else None
    if stored and outside is not None:
        stored.parent.mkdir(parents=True, exist_ok=True)
        partial = stored.with_suffix(f".{os.getpid()}")
        partial.write_text(json.dumps({"from": origin or tracer.program, "paths": found, **outside}))
        partial.replace(stored)
    return listed, found, None


def forced(tracer, listed, entries, ran, found):
    """Where a call went on from an ifunc's stub, or the program's data points to an ifunc (a kernel
    that is one), each body's paths and addresses under each CPU of tracer.cpus as well, each listed
    anew under that CPU (an ifunc kernel's pointer is its choice there), so that each function the
    ifunc chooses for one is watched: a body's paths are the first run's that has several, else its
    own; and ran gets what the calls ran under each. Under each the program's own comparison runs too,
    so that what the ifunc chooses there is right at every value, else the witness fails. A CPU that
    the program does not run on (an instruction it lacks) chooses nothing for it."""
    seen = {name for _, name in tracer.stubs_left(ran)}
    print(f"path_witness: the calls went on from an ifunc's stub to {', '.join(sorted(seen)) or 'no function'} "
          "under qemu's own CPU")
    lines = Path(ran).read_text().splitlines()
    same = [(body.kernel, body.code, body.first, body.last, body.tuples) for body in listed.bodies]
    for cpu in tracer.cpus:
        there = tracer.work / f"ran.{cpu}"
        try:
            there_listed = tracer.listing(cpu)
        except Failed as e:
            print(f"path_witness: under qemu's CPU {cpu} the program does not run: {e}")
            continue
        # what the ifunc chooses there gives its reference's results at every value, or the witness fails
        printed, status, said = bodies.run_for(tracer.command(cpu=cpu), tracer.timeout, tracer.env)
        if status != 0:
            lines = [line for line in printed.splitlines() if line.strip()]
            raise Failed(f"under qemu's CPU {cpu} the program's own comparison stopped with status {status} {said}"
                         .rstrip() + (f": {lines[-1]}" if lines else ""))
        try:
            if [(body.kernel, body.code, body.first, body.last, body.tuples) for body in there_listed.bodies] != same:
                raise Failed("it lists other bodies than under qemu's own CPU")
            there_entries = list(dict.fromkeys(body.address for body in there_listed.bodies))
            other, _ = paths_of(there_listed, there_entries, tracer.watch(there_listed, there_entries, there, cpu),
                                tracer.program)
        except Failed as e:
            print(f"path_witness: under qemu's CPU {cpu} the program does not run: {e}")
            continue
        chose = sorted({tracer.name_of(body.address) for body, mine in zip(there_listed.bodies, listed.bodies)
                        if body.address != mine.address})
        if chose:
            print(f"path_witness: under qemu's CPU {cpu} the program's pointers point to {', '.join(chose)}")
        new = sorted({name for _, name in tracer.stubs_left(there)} - seen)
        seen.update(new)
        print(f"path_witness: under qemu's CPU {cpu} the calls went on from an ifunc's stub to "
              + (", ".join(new) + " as well" if new else "no function besides"))
        lines += there.read_text().splitlines()
        found = [tuple(mine if tables.Paths(mine).several else theirs for mine, theirs in zip(both, others))
                 for both, others in zip(found, other)]
    Path(ran).write_text("".join(line + "\n" for line in dict.fromkeys(lines)))
    return found


def main(argv):
    return run(argv)[0]


def run(argv, listed=None):
    """The witness, as main runs it: its status (0 where it could watch every body, bodies.TIMED_OUT where
    its tracer did not end in time), and with --build the rows of what it found. listed: the program's
    listing, where the caller has read it already."""
    if len(argv) < 5:
        print("usage: " + USAGE, file=sys.stderr)
        return 2, []
    tracer, objdump, program, isa = argv[1:5]
    args = argv[5:]
    key, fixtures, wine = None, {"--branching": set(), "--addressing": set()}, []
    options = {"--carry": None, "--plugin": None, "--timeout": "600", "--ran": None, "--cpus": "-"}
    while args[:1] and args[0] in ("--build", "--wine", *fixtures, *options) and len(args) > 1:
        if args[0] == "--build":
            key = tables.Key(*args[1:1 + len(tables.Key._fields)])
            args = args[1 + len(key):]
        elif args[0] == "--wine":
            wine, args = args[1:3], args[3:]
        elif args[0] in fixtures:
            fixtures[args[0]].add(args[1])
            args = args[2:]
        else:
            options[args[0]], args = args[1], args[2:]
    if args:
        print("usage: " + USAGE, file=sys.stderr)
        return 2, []
    carry, plugin, timeout = options["--carry"], options["--plugin"], float(options["--timeout"])
    try:
        with tempfile.TemporaryDirectory(prefix="path_witness.") as work:
            cpus = [cpu for cpu in options["--cpus"].split(",") if cpu not in ("", "-")]
            listed, found, carried = watch(Tracer(tracer, objdump, program, isa, wine, plugin, timeout, work, cpus), carry,
                                           key and str(key), listed, options["--ran"])
    except Failed as e:
        print(f"path_witness: error: {e}")
        return bodies.TIMED_OUT if isinstance(e, TimedOut) else 1, []
    if carried:
        print(f"path_witness: every body is byte for byte one watched in {carried}: its paths are carried from there")
    failures, rows = 0, []
    branching, addressing = fixtures["--branching"], fixtures["--addressing"]
    for body, (text, accesses) in zip(listed.bodies, found):
        paths, addresses = tables.Paths(text), tables.Paths(accesses)
        blind = body.kernel in branching and not paths.several
        print(f"path_witness: {'error: ' if blind else ''}{body.kernel} ({body.code}): {paths.described()}"
              + (", where an if must make more paths than one: the witness is blind" if blind else ""))
        if addresses.several or body.kernel in addressing:
            unseen = not addresses.several
            print(f"path_witness: {'error: ' if unseen else ''}{body.kernel} ({body.code}): addresses in "
                  + addresses.described("sequence")
                  + (", where a table read at its argument must make more than one: the witness is blind"
                     if unseen else ""))
            blind |= unseen
        failures += blind
        if key and body.kernel not in branching | addressing:
            rows += [tables.Row(*key, body.code, body.kernel, kind, str(what))
                     for kind, what in (("paths", paths), ("addresses", addresses)) if what.several]
    for row in rows:
        print(f"path_witness: row: {row}")
    return 1 if failures else 0, rows


if __name__ == "__main__":
    sys.exit(main(sys.argv))
