#!/usr/bin/env python3
"""Watches the code that each body runs at each argument value, and counts its paths: under qemu-user, or
for WebAssembly under wabt's interpreter.

    path_witness.py <tracer> <objdump> <program> <isa> [--plugin <qemu_blocks.so>]
                    [--wine <preloader> <loader>] [--listing <command>... --] [--kernels <kernel_set.txt>]
                    [--build <target> <flags> <compiler> <level> <mends>]
                    [--carry <directory>] [--branching <body>] [<body>...]

The program (kernel_code or kernel_loops, run with --paths) prints "<program>: <body> <first> <last>
<kernel> <code>" (its function, the argument values of its calls, the kernel's name in the set and
whether the kernel is the body or inlined into it) and then calls that body at every argument value
from first to last, in order, from its function
call_every_value, and calls paths_done at the end. A call's path is everything that runs from its
body's entry on, wherever that code lies, up to where the body returns; the i-th call of a body is at
its i-th value. A body that runs straight through runs one path for every value.

tracer qemu-user: qemu hands every block of code that the program's first thread starts to the plugin
that --plugin names (qemu_blocks.cpp, which the build makes), which writes its address to a pipe that
the witness reads as it is written. A call runs from its body's entry, which the symbol table gives, up
to the first block of call_every_value's own after it, where the body has returned (what the caller
runs then, as a piece of code that the compiler moved out of it at -Oz, is not the body's). So the
program lies at fixed addresses: linked -no-pie, or a PE program without a base that its loader may
choose (--disable-dynamicbase); a PE symbol has no size, so a function ends where the next symbol of
its section begins.
--wine: the program is a Windows one, and qemu runs wine's own loader, <preloader> <loader> (i386 Linux
programs, of wine32-preloader and wine32), which runs it in qemu's process; WINELOADERNOEXEC=1 keeps the
loader from starting the preloader anew, outside qemu. WINEPREFIX and WINEDEBUG are the environment's.

tracer wasm-interp (isa wasm): it has no WASI, so it runs the module's exports in turn with stand-ins
for its imports: _start, which gets no arguments and returns at once, then satwarden_paths, which calls
call_every_value unlisted (harness.hpp); --listing is the command that runs the program with --paths
for its listing (Node.js). --trace prints every instruction that the interpreter runs, with its call
depth; a call is one that call_every_value makes through a pointer, and its path the instructions it
runs at every depth below call_every_value's. The calls come in the order of the listing.

A body's paths are written as each path's argument values, one path after another in the order of their
lowest value, a path of several runs of values joining them with "+": "-32768..0,1..255" is two paths.
Every body named (by default, every body the program lists) must run one path, unless the rows of
the kernel set's findings.txt (--kernels, the listing of the build's set, names its folder) for the
build's key (--build, read now) give its paths; they must then be exactly
those. A body named by --branching (a fixture with an if) must run more paths than one, whichever they
are. One line per body, "path_witness: <body>: <n> path(s): <paths>", beginning "path_witness: error:"
where that fails; with --build, run() gives each body's paths as a row of that table too, with "?" for
the instruction (witnesses.py).

--carry: the paths that programs watched before left in a directory, one file each. Where every body
that the program lists is byte for byte, with its sample values, a body of a program watched there by
the same tracer, and no body ran code outside itself there, the same instructions take the same branches
at the same sample values: its paths are carried from there, and the program is not watched again. A
program that is watched leaves its paths there, if each of its bodies ran no code outside itself.
"""
import fcntl
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import threading
from pathlib import Path
from typing import NamedTuple

import tables
from branch_scan import WASM_HEADER, WASM_LINE
from symbols import functions, plain_name

USAGE = ("path_witness.py <tracer> <objdump> <program> <isa> [--plugin <qemu_blocks.so>] [--wine <preloader> <loader>]"
         " [--listing <command>... --]"
         " [--kernels <kernel_set.txt>] [--build <target> <flags> <compiler> <level> <mends>] [--carry <directory>]"
         " [--branching <body>] [<body>...]")
# "<program>: <body> <first> <last> <kernel> <code>" (harness.hpp's list_body)
LISTED = re.compile(r"^\w+: (\S+) (-?\d+) (-?\d+) (\S+) (body|inlined)$")
WASM_FUNCTION = re.compile(r"^ - func\[(\d+)\] sig=\d+ <(.+)>$")  # wasm-objdump -x
HEX_ROW = re.compile(r"^ [0-9a-f]+ (.+)$")  # objdump -s: an address, then the bytes
# Reads wasm-interp --trace, "#<depth>. <offset>: V:<values> | <instruction>", from the call of
# call_every_value (function index cev) on: prints one line for each call it makes through a pointer,
# the offsets of the instructions that the call runs below its depth (marked "+" where a callee of the
# body runs them), then "done" at its call of paths_done. Its direct calls (sample_value, at -O0) are
# not the bodies'. awk keeps up with the interpreter, where Python, a line at a time, takes longer
# than it; it reads no fields, for speed.
CALLS_AWK = r"""
{ dot = index($0, "."); depth = substr($0, 2, dot - 2) + 0 }
function calls(f) { return index($0, "| call $" f) && substr($0, length($0) - length(f)) == "$" f }
!base { if (calls(cev)) base = depth + 1; next }
depth > base { if (body) printf "%s%s ", (depth > base + 1 ? "+" : ""), substr($0, dot + 1, index($0, ":") - dot - 1)
               next }
depth < base { exit }
body { print ""; body = 0 }
calls(done) { print "done"; exit }
index($0, "| call_indirect ") { body = 1 }
"""


def runs(values):
    """Ascending values as runs of consecutive ones: "0..255+300..310"."""
    out, start = [], values[0]
    for a, b in zip(values, values[1:] + [None]):
        if b != a + 1:
            out.append(f"{start}..{a}")
            start = b
    return "+".join(out)


def paths(calls, first):
    """The distinct paths of a body's calls (the i-th at value first + i), as the module doc writes them."""
    by_path = {}
    for i, path in enumerate(calls):
        by_path.setdefault(path, []).append(first + i)
    return ",".join(runs(v) for v in sorted(by_path.values()))


class Listed(NamedTuple):
    body: str  # the function that each call enters, by its symbol's name
    first: str  # the argument values of its calls, from first to last
    last: str
    kernel: str  # the kernel, as the set's findings.txt names it
    code: str  # body (the kernel out of line) or inlined (in a loop)


def listed_bodies(stdout):
    """The bodies a program lists; a Windows program's lines end in CR LF."""
    return [Listed(*m.groups()) for m in map(LISTED.match, stdout.replace("\r", "").splitlines()) if m]


def block_addresses(blocks):
    """The addresses of the blocks that the program's first thread ran, in order, as qemu_blocks writes
    them: 8 bytes each, in this machine's order."""
    rest = b""
    while chunk := blocks.read(1 << 20):
        chunk = rest + chunk
        cut = len(chunk) - len(chunk) % 8
        rest = chunk[cut:]
        yield from memoryview(chunk)[:cut].cast("Q")


def calls_of(pcs, entries, marker, caller):
    """Each body's calls, in order, as the addresses of the blocks that each ran: a call begins at its
    body's entry and ends where the caller runs again (a block within caller, its (start, size)), at the
    next entry, or at the marker, where the watch ends; and whether the marker was seen. entries:
    {entry address: body}."""
    calls = {body: [] for body in entries.values()}
    distinct = {}  # each path once, however many calls run it
    current = body = None
    low, high = caller[0], caller[0] + caller[1]
    for pc in pcs:
        starts = entries.get(pc)
        if starts is None and pc != marker:
            if current is None:
                continue
            if low <= pc < high:
                path = tuple(current)  # back in the caller: the call has returned
                calls[body].append(distinct.setdefault(path, path))
                current = None
            else:
                current.append(pc)
            continue
        if current is not None:
            path = tuple(current)
            calls[body].append(distinct.setdefault(path, path))
        if pc == marker:
            return calls, True
        current, body = [pc], starts
    return calls, False


def ran_alone(calls, ranges):
    """Whether every call of each body ran its own code alone, none outside it (a callee's, a helper's):
    calls as calls_of gives them, ranges {body: [(start, size)...]}."""
    for body, seen in calls.items():
        bounds = ranges.get(body, [])
        for path in {id(path): path for path in seen}.values():
            if not all(any(start <= pc < start + size for start, size in bounds) for pc in path):
                return False
    return True


def run_qemu(qemu, program, wine, plugin=None, read_blocks=None):
    """program --paths under qemu-user: its standard output and status, and with read_blocks, what that
    gives of the addresses of every block the program runs, which the plugin writes. They go through a
    pipe of a megabyte, read in a thread of its own as they are written, and are never stored: a scalar
    loop runs hundreds of megabytes of them."""
    env = dict(os.environ, WINELOADERNOEXEC="1") if wine else None
    if read_blocks is None:
        run = subprocess.run([qemu, *wine, program, "--paths"], stdout=subprocess.PIPE, text=True, env=env)
        return run.stdout, run.returncode, None
    with tempfile.TemporaryDirectory(prefix="path_witness.", dir=".") as directory:
        blocks, read = os.path.join(directory, "blocks"), []

        def reader():
            with open(blocks, "rb", buffering=0) as f:
                try:
                    fcntl.fcntl(f.fileno(), fcntl.F_SETPIPE_SZ, 1 << 20)
                except OSError:
                    pass  # a smaller pipe, as the system allows
                try:
                    read.append(read_blocks(f))
                finally:
                    while f.read(1 << 20):  # the rest, which the plugin writes until the program ends
                        pass

        os.mkfifo(blocks)
        thread = threading.Thread(target=reader)
        thread.start()
        run = subprocess.run([qemu, "-plugin", f"{plugin},out={blocks}", *wine, program, "--paths"],
                             stdout=subprocess.PIPE, text=True, env=env)
        if not read:
            try:  # qemu may have stopped before the plugin opened the pipe, which the reader then waits for
                os.close(os.open(blocks, os.O_WRONLY | os.O_NONBLOCK))
            except OSError:
                pass
        thread.join()
    return run.stdout, run.returncode, read[0] if read else None


def watch_qemu(qemu, plugin, program, table, wine, listed):
    """Each listed body's calls, as {body: [path...]}, what stops the watch, and whether every body ran
    its own code alone; table: the program's functions, listed: the bodies it lists, run unwatched."""
    caller, done = table.get("call_every_value", []), table.get("paths_done", [])
    if len(caller) != 1 or len(done) != 1:
        return {}, [f"path_witness: error: {program} has no call_every_value and paths_done to watch"], False
    if not plugin or not os.path.isfile(plugin):
        return {}, [f"path_witness: error: no plugin that hands qemu's blocks to the witness (--plugin "
                    f"qemu_blocks.so, which the build makes): {plugin or 'none named'}"], False
    names = {body for body, *_ in listed}
    entries = {address: body for body, ranges in table.items() if body in names for address, _ in ranges}
    stdout, status, watched = run_qemu(qemu, program, wine, plugin,
                                       lambda blocks: calls_of(block_addresses(blocks), entries, done[0][0], caller[0]))
    if status != 0 or watched is None or listed_bodies(stdout) != listed:
        return {}, [f"path_witness: error: {program} --paths under {qemu} stopped with status {status}, or listed "
                    "other bodies than unwatched"], False
    calls, ended = watched
    if not ended:
        return calls, [f"path_witness: error: {program}: paths_done did not run where its symbol says, so "
                       "the last call's end is not known"], False
    return calls, [], ran_alone(calls, {body: table[body] for body in names})


def wasm_indices(objdump, program):
    """A WebAssembly program's functions by their plain names, as their indices."""
    objdump_x = subprocess.run([objdump, "-x", program], stdout=subprocess.PIPE, text=True).stdout.splitlines()
    return {plain_name(m.group(2)): m.group(1) for m in filter(None, map(WASM_FUNCTION.match, objdump_x))}


def watch_wasm(interp, objdump, program, listing):
    """As watch_qemu, for a WebAssembly program under wasm-interp, whose listing a command gives."""
    indices = wasm_indices(objdump, program)
    if "call_every_value" not in indices or "paths_done" not in indices or not listing:
        return {}, [], [f"path_witness: error: {program} has no call_every_value and paths_done to watch, or no "
                        "command (--listing) that lists its bodies"], False
    run = subprocess.run([*listing, program, "--paths"], stdout=subprocess.PIPE, text=True)
    listed = listed_bodies(run.stdout)
    if run.returncode != 0 or not listed:
        return {}, [], [f"path_witness: error: {program} --paths under {listing[0]} stopped with status "
                        f"{run.returncode}"], False
    trace = subprocess.Popen([interp, "--dummy-import-func", "--run-all-exports", "--trace", program],
                             stdout=subprocess.PIPE)
    awk = subprocess.Popen(["awk", "-v", f"cev={indices['call_every_value']}", "-v", f"done={indices['paths_done']}",
                            CALLS_AWK], stdin=trace.stdout, stdout=subprocess.PIPE)
    trace.stdout.close()  # awk's alone: the interpreter stops when awk does
    distinct, seen, ended = {}, [], False  # each path once, however many calls run it
    for line in awk.stdout:
        if line.startswith(b"done"):
            ended = True
            break
        path = line.strip()
        seen.append(distinct.setdefault(path, path))
    awk.stdout.close()
    trace.kill()
    awk.wait()
    trace.wait()
    calls, problems = {}, []
    if not ended:
        problems.append(f"path_witness: error: {program}: paths_done was not called under {interp}, so the last "
                        "call's end is not known")
    for body, first, last, *_ in listed:
        calls[body], seen = seen[:int(last) - int(first) + 1], seen[int(last) - int(first) + 1:]
        if len({path.split(None, 1)[0] for path in calls[body]}) > 1:
            problems.append(f"path_witness: error: {body}: its calls do not all enter the same code")
    if seen:
        problems.append(f"path_witness: error: {len(seen)} calls after the last that {program} lists")
    # The awk marks what a call runs deeper than the body's own code: a callee's.
    return calls, listed, problems, not any(b"+" in path for path in distinct)


def listing(tracer, program, isa, wine, command):
    """The bodies that the program lists, run as the witness runs it but unwatched."""
    if isa == "wasm":
        stdout = subprocess.run([*command, program, "--paths"], stdout=subprocess.PIPE, text=True).stdout
    else:
        stdout, _, _ = run_qemu(tracer, program, wine)
    return listed_bodies(stdout)


def body_bytes(objdump, program, isa, names, table):
    """Each named body's bytes, in hex, as the program holds them; table: its functions (not wasm's)."""
    if isa == "wasm":
        bytes_of, name = {}, None
        for line in subprocess.run([objdump, "-d", program], stdout=subprocess.PIPE, text=True).stdout.splitlines():
            header, instruction = WASM_HEADER.match(line), WASM_LINE.match(line)
            if header:
                name = plain_name(header.group(2))
            elif instruction and name in names:
                bytes_of[name] = bytes_of.get(name, "") + instruction.group(2).replace(" ", "")
        return bytes_of
    bytes_of = {}
    for name in names:
        for start, size in table.get(name, []):
            dump = subprocess.run([objdump, "-s", f"--start-address={start:#x}", f"--stop-address={start + size:#x}",
                                   program], stdout=subprocess.PIPE, text=True, env=dict(os.environ, LC_ALL="C"))
            # " <address> <4 words of 8 hex digits, a space apart>  <the same as text>"
            rows = filter(None, map(HEX_ROW.match, dump.stdout.splitlines()))
            bytes_of[name] = bytes_of.get(name, "") + "".join(row.group(1)[:35].replace(" ", "") for row in rows)
    return bytes_of


def fingerprint(tracer, isa, wine, listed, bytes_of, plugin=None):
    """What makes two programs' paths the same: this witness, its tracer and plugin, and each listed
    body's sample values and bytes."""
    h = hashlib.sha256(Path(__file__).read_bytes())
    h.update(Path(plugin).read_bytes() if plugin and os.path.isfile(plugin) else b"")
    h.update(f"{os.path.basename(tracer)} {isa} {bool(wine)}".encode())
    for row in listed:
        h.update(f"\n{' '.join(row)} {bytes_of.get(row.body)}".encode())
    return h.hexdigest()


def watch(tracer, objdump, program, isa, wine, listing_command, carry=None, origin=None, plugin=None):
    """The paths of each body that the program lists, as {body: paths}, the problems that stop the watch
    or make its count wrong, where the paths were carried from (None: watched now), and the listing."""
    stored = None
    table = {} if isa == "wasm" else functions(objdump, program, isa)  # read once, for all that follows
    # The bodies, from a run unwatched: the watched run's log is read as it is written, by their entries.
    listed = [] if isa == "wasm" and not carry else listing(tracer, program, isa, wine, listing_command)
    if carry:
        bytes_of = body_bytes(objdump, program, isa, {body for body, *_ in listed}, table)
        stored = Path(carry) / (fingerprint(tracer, isa, wine, listed, bytes_of, plugin) + ".json")
        if listed and all(bytes_of.get(body) for body, *_ in listed) and stored.exists():
            earlier = json.loads(stored.read_text())
            return earlier["paths"], [], earlier["from"], listed
    if isa == "wasm":
        calls, listed, problems, alone = watch_wasm(tracer, objdump, program, listing_command)
    elif not listed:
        return {}, [f"path_witness: error: {program} --paths under {tracer} listed no body"], None, []
    else:
        calls, problems, alone = watch_qemu(tracer, plugin, program, table, wine, listed)
    if listed and not any(calls.get(body) for body, *_ in listed):
        problems.append(f"path_witness: error: {program}: no call of any body watched: it ran outside {tracer}, or "
                        "not at the addresses of its symbol table (wine starts a Windows program anew, outside "
                        "qemu, where it cannot map it at its base)")
    found = {}
    for body, first, last, *_ in listed:
        first, last = int(first), int(last)
        seen = calls.get(body, [])
        if len(seen) != last - first + 1:
            problems.append(f"path_witness: error: {body}: {len(seen)} calls seen, for {last - first + 1} "
                            "argument values")
        found[body] = paths(seen, first) if seen else ""
    if stored and alone and not problems:
        stored.parent.mkdir(parents=True, exist_ok=True)
        partial = stored.with_suffix(f".{os.getpid()}")
        partial.write_text(json.dumps({"from": origin or program, "paths": found}))
        partial.replace(stored)
    return found, problems, None, listed


def verdict(found, listed, branching):
    """What a body's paths say, against what the set's findings.txt lists for it: (failed, what to add)."""
    table = tables.FINDINGS_NAME
    if branching:
        return found.count(",") == 0, "" if "," in found else ", where an if must make more paths than one"
    if listed == found:
        return False, f" (listed in {table})" if listed else ""
    if listed:
        return True, f", where {table} lists {listed}"
    if "," in found:
        return True, (f", where {table} lists one: if the scan finds no branch here either, its rules"
                      " miss a form")
    return False, ""


def main(argv):
    return run(argv)[0]


def run(argv):
    """The witness, as main runs it: its status, and with --build each body's paths as a row of the
    table, with "?" for the instruction."""
    if len(argv) < 5:
        print("usage: " + USAGE, file=sys.stderr)
        return 2, []
    tracer, objdump, program, isa = argv[1:5]
    args = argv[5:]
    key, expect, branching, wine, listing, carry, plugin = None, {}, set(), [], [], None, None
    kernel_set = tables.KernelSet(tables.CHECKER_SET, {})
    while args[:1] in (["--kernels"], ["--build"], ["--branching"], ["--wine"], ["--listing"], ["--carry"],
                       ["--plugin"]):
        if args[0] == "--kernels":
            kernel_set, args = tables.kernel_set(args[1]), args[2:]
        elif args[0] == "--build":
            key = tables.Key(*args[1:1 + len(tables.Key._fields)])
            _, expect = tables.expected(key, kernel_set)
            args = args[1 + len(key):]
        elif args[0] == "--carry":
            carry, args = args[1], args[2:]
        elif args[0] == "--plugin":
            plugin, args = args[1], args[2:]
        elif args[0] == "--wine":
            wine, args = args[1:3], args[3:]
        elif args[0] == "--listing":
            end = args.index("--") if "--" in args else len(args)
            listing, args = args[1:end], args[end + 1:]
        else:
            branching.add(args[1])
            args = args[2:]
    found, problems, carried, listed = watch(tracer, objdump, program, isa, wine, listing, carry, key and " ".join(key),
                                             plugin)
    kernel_of = {row.body: (row.code, row.kernel) for row in listed}
    for line in problems:
        print(line)
    if carried:
        print(f"path_witness: every body is byte for byte one watched in {carried}: its paths are carried from there")
    if not found:
        return 1, []
    failures, rows = len(problems), []
    for body in args or found:
        if body not in found:
            print(f"path_witness: error: {body}: not called by {os.path.basename(program)} --paths")
            failures += 1
            continue
        count = found[body].count(",") + 1
        failed, said = verdict(found[body], expect.get(kernel_of[body]), body in branching)
        error = "error: " if failed else ""
        print(f"path_witness: {error}{body}: {count} path{'' if count == 1 else 's'}: "
              f"{found[body].replace(',', ', ')}{said}")
        failures += failed
        if key and body not in branching:
            rows.append(tables.Finding(*key, *kernel_of[body], tables.UNKNOWN, found[body]))
    return 1 if failures else 0, rows


if __name__ == "__main__":
    sys.exit(main(sys.argv))
