#!/usr/bin/env python3
"""The one reader of what objdump prints, for the scan and the witness: a program's symbol table (its
functions, each with its start and size), by objdump -t and -h, its bytes, from its file, and its code, by
objdump -d, as GNU objdump and llvm-objdump list it, or wabt's wasm-objdump a WebAssembly module's
(Disassembly, parse). Every run of objdump is in C's locale, has a time-out (READ_TIMEOUT) and has its
status checked: a reader that stops with another status than 0 is a failure, named in one line.

A symbol table gives each function's start and size: an ELF symbol has its size, but one of top-level
asm without .size none; a PE symbol has none: such a function ends where the next symbol of its section
begins, or its section ends, as objdump's own listing cuts it.
"""
import bisect
import functools
import os
import re
import struct
import subprocess
from pathlib import Path
from typing import NamedTuple

import wasm_probes
from bodies import Failed, TimedOut

# objdump -h of a PE program: <index> <name> <size> <address>; objdump -t: each symbol's section
# (numbered from 1), its type (20: a function) and its offset in the section
PE_SECTION = re.compile(r"^\s*(\d+) (\S+)\s+([0-9a-f]+)\s+([0-9a-f]+)\s")
PE_SYMBOL = re.compile(r"^\[\s*\d+\]\(sec\s+(\d+)\)\(fl [^)]*\)\(ty\s+([0-9a-f]+)\)\(scl\s+\d+\) \(nx \d+\) "
                       r"0x([0-9a-f]+) (.+)$")


class Symbol(NamedTuple):
    name: str  # as objdump names it, demangled
    start: int
    size: int


# How long a reader of a program (objdump) may take before it is stopped
READ_TIMEOUT = 600


def run_reader(command):
    """A reader of a program (objdump) run in C's locale: what it prints and its status, or TimedOut where
    it does not end within READ_TIMEOUT."""
    try:
        done = subprocess.run(command, stdout=subprocess.PIPE, text=True, env=dict(os.environ, LC_ALL="C"),
                              timeout=READ_TIMEOUT)
    except subprocess.TimeoutExpired as e:
        raise TimedOut(f"{' '.join(command)} did not end within {READ_TIMEOUT} s, and was stopped", e.stdout or "")
    return done.stdout, done.returncode


def read_out(command):
    """What a reader of a program prints, or Failed where it stops with a status other than 0."""
    printed, status = run_reader(command)
    if status != 0:
        raise Failed(f"{' '.join(command)} stopped with status {status}")
    return printed


@functools.cache
def loaded(program, stamp):
    """Where an ELF or PE program's file holds what it loads, of one version of it (stamp): [(address,
    file offset, size)] of each ELF segment that it loads, or each PE section with data in the file;
    [] for a file that is neither."""
    data = Path(program).read_bytes()
    if data[:4] == b"\x7fELF":
        wide, order = data[4] == 2, "<" if data[5] == 1 else ">"  # ELFCLASS64, ELFDATA2LSB
        header, = struct.unpack_from(order + ("Q" if wide else "I"), data, 0x20 if wide else 0x1C)
        size, count = struct.unpack_from(order + "HH", data, 0x36 if wide else 0x2A)
        segments = []
        for at in range(header, header + count * size, size):
            if wide:
                kind, _, offset, address, _, in_file = struct.unpack_from(order + "IIQQQQ", data, at)
            else:
                kind, offset, address, _, in_file = struct.unpack_from(order + "IIIII", data, at)
            if kind == 1:  # PT_LOAD
                segments.append((address, offset, in_file))
        return segments
    if data[:2] == b"MZ":
        pe, = struct.unpack_from("<I", data, 0x3C)
        count, optional = struct.unpack_from("<H12xH", data, pe + 6)
        magic, = struct.unpack_from("<H", data, pe + 24)
        base, = struct.unpack_from("<Q" if magic == 0x20B else "<I", data, pe + 24 + (24 if magic == 0x20B else 28))
        sections = pe + 24 + optional
        return [(base + address, offset, min(virtual, in_file))
                for virtual, address, in_file, offset in
                (struct.unpack_from("<8xIIII", data, sections + 40 * n) for n in range(count))]
    return []


def file_offset(program, start, size=1):
    """Where in a program's file the bytes that it loads at [start, start + size) lie; None where it holds
    none there."""
    stat = os.stat(program)
    for address, offset, in_file in loaded(program, (stat.st_mtime_ns, stat.st_size)):
        if address <= start and start + size <= address + in_file:
            return offset + start - address
    return None


def code_bytes(program, start, size):
    """The bytes that a program loads at [start, start + size), read from its file: b"" where it holds
    none there."""
    at = file_offset(program, start, size)
    if at is None:
        return b""
    with open(program, "rb") as f:
        f.seek(at)
        return f.read(size)


def functions(objdump, program, isa):
    """The program's functions, from its symbol table, or a PE program's. An ELF function of size 0, and
    a symbol without a type in a code section (.text...) at which no function begins (top-level asm
    without .size, or without .type), reaches to the next symbol of its section, or the section's end, as
    a PE function does; a mapping symbol ($x, $d) marks code or data inside a function, and ends none.
    Read once for the scan and the witness alike, while the program stays as it was."""
    stat = os.stat(program)
    return list(symbol_table(objdump, program, isa, (stat.st_mtime_ns, stat.st_size)))


@functools.cache
def symbol_table(objdump, program, isa, stamp):
    """functions' table, of one version of the program (stamp), read by one objdump: its sections, then
    its symbols."""
    headers, _, table = read_out([objdump, "-h", "-t", "-C", program]).partition("SYMBOL TABLE:")
    headers, table = headers.splitlines(), table.splitlines()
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
    # a name as a call's target names it: without the visibility that objdump -t prints before it
    elf = [(int(m.group(1), 16) & thumb, m.group(2), m.group(3), int(m.group(4), 16),
            re.sub(r"^\.(hidden|protected|internal) ", "", m.group(5).strip()))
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
            found.append(Symbol(name, start, size))
    if found or not any(map(PE_SYMBOL.match, table)):
        return found
    numbered = {number + 1: (base, size) for number, _, base, size in sections}  # as a PE symbol numbers them
    symbols = [(int(m.group(1)), numbered[int(m.group(1))][0] + int(m.group(3), 16), m.group(2) == "20", m.group(4))
               for m in filter(None, map(PE_SYMBOL.match, table)) if int(m.group(1)) in numbered]
    starts = {section: sorted({start for s, start, _, _ in symbols if s == section}) for section in numbered}
    for section, start, function, name in symbols:
        if function:
            found.append(Symbol(name.strip(), start, reach(starts[section], start, numbered[section])))
    return found


def at(table, address):
    """The function that begins at an address, the one of a size where several symbols do; None if none."""
    here = [f for f in table if f.start == address]
    return max(here, key=lambda f: f.size > 0, default=None)


def containing(table):
    """What finds the function of a size that holds an address (None where none does), for many
    addresses: the functions sorted once."""
    sized = sorted((f for f in table if f.size), key=lambda f: f.start)
    starts = [f.start for f in sized]

    def holding(address):
        at = bisect.bisect_right(starts, address) - 1
        return sized[at] if at >= 0 and address < sized[at].start + sized[at].size else None
    return holding


def plain_name(symbol):
    """A function's name without its parameters, demangled by objdump or, from wasm-objdump, mangled."""
    mangled = re.match(r"_Z(\d+)", symbol)
    if mangled:
        end = mangled.end()
        return symbol[end:end + int(mangled.group(1))]
    return symbol.removeprefix("(anonymous namespace)::").split("(")[0]


# What a disassembler prints for code it cannot decode, besides a directive (.word, .inst, .4byte...).
UNREADABLE = ("(bad)", "<unknown>", "<UNDEFINED>")
# A piece of code that LLVM's machine outliner moved out of the functions that share it (at -Oz): the
# kernel's own code, which a body jumps or calls to, and which the scan reads as part of it.
OUTLINED = re.compile(r"OUTLINED_FUNCTION_\d+")


class Instruction:
    def __init__(self, address, mnemonic, operands):
        self.address = address
        self.mnemonic = mnemonic
        self.operands = operands
        self.base = mnemonic  # the mnemonic without hints and widths, once Rules.spelled has read it


class Function:
    def __init__(self, name, start, index=None):
        self.name = name
        self.start = start
        self.index = index  # wasm: the function's number in the module
        self.instructions = []
        self.cut_short = False  # wasm: the listing stops inside it
        self.next_address = start
        self.stub = False  # code of no function that a kernel's pointer points to: a static program's PLT stub


GNU_HEADER = re.compile(r"([0-9a-f]+) <(.+)>:$")
GNU_LINE = re.compile(r"\s*([0-9a-f]+):\s?(.*)$")
RAW_DATA = re.compile(r"(?:[0-9a-f]{2} )*[0-9a-f]{2}\t(\..*)$")  # llvm-objdump shows data's bytes


def parse_objdump(lines):
    """Functions as GNU objdump and llvm-objdump print them, `objdump -d -C --no-show-raw-insn`."""
    functions = []
    for line in lines:
        line = line.rstrip("\n")
        header = GNU_HEADER.match(line)
        if header:
            # llvm-objdump heads a change between code and data ($d, $x, $a, $t) like a function
            if not (header.group(2).startswith("$") and functions):
                functions.append(Function(header.group(2), int(header.group(1), 16)))
            continue
        listed = GNU_LINE.match(line)
        if not listed or not functions:
            continue
        text = listed.group(2).strip()
        data = RAW_DATA.match(text)
        if data:
            text = data.group(1)
        if text[:1] in ("@", ";"):  # only a comment: "@ <UNDEFINED> instruction: 0xf7f0a000"
            text = text[1:].strip()
        if not text:
            continue
        mnemonic, *operands = text.split(None, 1)
        operands = " ".join("".join(operands).split())
        functions[-1].instructions.append(Instruction(int(listed.group(1), 16), mnemonic, operands))
    return functions


WASM_HEADER = re.compile(r"([0-9a-f]+) func\[(\d+)\] <(.+)>:$")
WASM_LINE = re.compile(r" ([0-9a-f]+): ((?:[0-9a-f]{2} )*)\s*\| (.*)$")


def parse_wasm_objdump(lines):
    """Functions as `wasm-objdump -d` prints them; at code it cannot read it stops, mid-function."""
    functions = []
    depth = 0
    for line in lines:
        line = line.rstrip("\n")
        header = WASM_HEADER.match(line)
        if header:
            functions.append(Function(header.group(3), int(header.group(1), 16), int(header.group(2))))
            functions[-1].cut_short = True
            depth = 0
            continue
        listed = WASM_LINE.match(line)
        if not listed or not functions:
            continue
        mnemonic, _, operands = listed.group(3).strip().partition(" ")
        f = functions[-1]
        f.instructions.append(Instruction(int(listed.group(1), 16), mnemonic, operands))
        f.next_address = f.instructions[-1].address + len(listed.group(2).split())
        if mnemonic in ("block", "loop", "if", "try"):
            depth += 1
        elif mnemonic == "end":
            f.cut_short = depth > 0
            depth -= 1
    for f in functions:
        if f.cut_short:
            f.instructions.append(Instruction(f.next_address, "<unknown>", "(the listing stops here)"))
    return functions


def parse(isa, lines):
    return parse_wasm_objdump(lines) if isa == "wasm" else parse_objdump(lines)


def unreadable(mnemonic):
    return mnemonic.startswith(".") or mnemonic in UNREADABLE


def target(operands):
    """Where a branch goes: its address, and the symbol objdump names there if it names one, up to its
    "<" 's own ">" (a template's name holds more: map_row<&(f(short))>(...)), without an offset."""
    named = re.search(r"(?:0x)?([0-9a-f]+) <", operands)
    if named:
        depth, end = 0, operands.rfind(">")
        for n, c in enumerate(operands[named.end() - 1:], named.end() - 1):
            depth += (c == "<") - (c == ">")
            if depth == 0:
                end = n
                break
        if end >= named.end():
            return int(named.group(1), 16), re.sub(r"\+0x[0-9a-f]+$", "", operands[named.end():end])
    bare = re.search(r"0x([0-9a-f]+)", operands)
    return (int(bare.group(1), 16), None) if bare else (None, None)


def named_by(functions, address, symbol, end):
    """Of functions that none begins at an address, the one that the symbol objdump names there names:
    the one that holds the address (PowerPC's local entry, 8 bytes in), else any that begins after it
    (llvm-objdump's MIPS targets, which it prints as offsets from the branch); None if none, and none
    that the address lies past the end of (code of no function after it: GNU objdump names a static
    program's PLT stub _init+0x38)."""
    named = [f for f in functions if symbol is not None and f.name == symbol]
    return next((f for f in named if f.start <= address < end(f)), next((f for f in named if address < f.start), None))


class Listed:
    """The functions of a listing as the scan reads those that a body calls: by where each begins (wasm:
    by its number), or by the symbol that objdump names at the call's target."""

    def __init__(self, functions, wasm=False):
        self.wasm = wasm
        self.by_start = {}
        for f in functions:
            self.by_start.setdefault(f.index if wasm else f.start, f)

    def function(self, address, symbol=None):
        if address in self.by_start or self.wasm:
            return self.by_start.get(address)
        return named_by([f for f in self.by_start.values() if f.instructions], address, symbol,
                        lambda f: f.instructions[-1].address + 1)

    def names(self, address):
        f = self.by_start.get(address)
        return [f.name] if f else []

    def naming(self, symbol):
        """Whether a function of the listing has that name."""
        return any(f.name == symbol for f in self.by_start.values())

    def holding(self, address):
        """Where the function that holds an address begins; None where none does."""
        return next((f.start for f in self.by_start.values()
                     if f.instructions and f.start <= address <= f.instructions[-1].address), None)

    def code(self, start, size):
        """The instructions of [start, start + size), [(address, "mnemonic operands")], of the
        functions that the listing holds there."""
        return [(i.address, f"{i.mnemonic} {i.operands}".rstrip()) for f in self.by_start.values()
                for i in f.instructions if start <= i.address < start + size]


# The most bytes of a PLT stub (AArch64's adrp, ldr, add, br)
STUB = 16
# Functions to disassemble that lie at most this many bytes apart are listed by one objdump, from the
# first's start to the last's end: each run of objdump costs more than the code between them
NEAR = 65536


class Disassembly:
    """A program's code as the scan reads it. The functions at the bodies' addresses and the pieces moved
    out of the program's functions are disassembled at once (functions), by their bytes alone, those
    near each other by one objdump, which is far quicker than a whole static program, as the symbol
    table bounds them, and each cut at its end as the symbol table has it; any other function
    that the code calls, the first time the scan asks for it (function); names gives every name that
    the symbol table gives an address; problems, what went wrong. A WebAssembly module is listed whole,
    and a pointer into its table finds the function that the table holds there (locate)."""

    def __init__(self, objdump, program, isa, addresses, options=()):
        self.isa, self.program, self.problems, self.read = isa, program, [], {}
        if isa == "wasm":
            self.functions = parse(isa, self.listing([[objdump, "-d", program]]))
            self.listed = Listed(self.functions, wasm=True)
            self.table = wasm_probes.table(Path(program).read_bytes())
            return
        self.disassemble = [objdump, "-d", "-z", "-C", "--no-show-raw-insn", *options]
        self.symbols = functions(objdump, program, isa)
        self.holds = containing(self.symbols)
        self.named = {}
        for f in self.symbols:
            self.named.setdefault(f.start, []).append(f.name)
        wanted = sorted({f for f in self.symbols if f.size > 0 and (f.start in addresses
                                                                    or OUTLINED.fullmatch(plain_name(f.name)))},
                        key=lambda f: f.start)
        spans = []  # [start, end) of each listing
        for f in wanted:
            if spans and f.start - spans[-1][1] <= NEAR:
                spans[-1][1] = max(spans[-1][1], f.start + f.size)
            else:
                spans.append([f.start, f.start + f.size])
        listed = parse(isa, self.listing([self.command(start, end) for start, end in spans]))
        # each function of the listings that lies in a wanted one, cut at that one's end (no padding, and
        # none of the code between the wanted ones)
        starts = [f.start for f in wanted]
        self.functions = []
        for piece in listed:
            n = bisect.bisect_right(starts, piece.start) - 1
            if n >= 0 and piece.start < wanted[n].start + wanted[n].size:
                piece.instructions = [i for i in piece.instructions if i.address < wanted[n].start + wanted[n].size]
                self.functions.append(piece)
        self.by_start = {f.start: f for f in self.functions}

    def command(self, start, end):
        return self.disassemble + [f"--start-address={start:#x}", f"--stop-address={end:#x}", self.program]

    def listing(self, commands):
        lines = []
        for command in commands:
            printed, status = run_reader(command)
            lines += printed.splitlines() + [""]
            if status != 0:
                self.problems.append(f"{' '.join(command)} stopped with status {status}")
        return lines

    def locate(self, address):
        if self.isa == "wasm":
            return self.listed.function(self.table.get(address))
        return self.by_start.get(address)

    def function(self, address, symbol=None):
        """The function that a call to an address enters, disassembled, or None where the symbol table has
        none there: one that begins there, or the one that the symbol objdump names there names."""
        if self.isa == "wasm":
            return self.listed.function(address)
        f = at(self.symbols, address) or named_by(self.symbols, address, symbol, lambda f: f.start + f.size)
        if f is None or f.size == 0:
            return None
        if f.start not in self.read:
            listed = parse(self.isa, self.listing([self.command(f.start, f.start + f.size)]))
            # a symbol inside the function (a second entry) heads a function of the listing's own
            whole = Function(listed[0].name, f.start) if listed else None
            if whole:
                whole.instructions = [i for piece in listed for i in piece.instructions]
            self.read[f.start] = whole
        return self.read[f.start]

    def names(self, address):
        return self.listed.names(address) if self.isa == "wasm" else self.named.get(address, [])

    def naming(self, symbol):
        """Whether a function of the symbol table has that name."""
        return self.listed.naming(symbol) if self.isa == "wasm" else any(f.name == symbol for f in self.symbols)

    def holding(self, address):
        """Where the function of the symbol table that holds an address begins; None where none does."""
        if self.isa == "wasm":
            return self.listed.holding(address)
        f = self.holds(address)
        return f.start if f else None

    def stub(self, address):
        """Code that no function holds, where a kernel's pointer points: in a static program an ifunc's
        PLT stub (its address is the function's), listed for STUB bytes, which hold its jump through the
        slot; None where a function holds the address, or none is listed there."""
        if self.isa == "wasm" or self.holding(address) is not None:
            return None
        listed = [i for f in parse(self.isa, self.listing([self.command(address, address + STUB)])) for i in f.instructions]
        if not listed or listed[0].address != address:
            return None
        stub = Function(f"stub@{address:x}", address)
        stub.instructions, stub.stub = listed, True
        return stub

    def code(self, start, size):
        """The instructions of [start, start + size), [(address, "mnemonic operands")], whatever symbol
        heads them (an ifunc's resolver has one of its own kind, which the symbol table leaves out)."""
        listed = parse(self.isa, self.listing([self.command(start, start + size)]))
        return [(i.address, f"{i.mnemonic} {i.operands}".rstrip()) for f in listed for i in f.instructions]
