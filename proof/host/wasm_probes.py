#!/usr/bin/env python3
"""A WebAssembly program with a probe at every place where its control flow joins or parts, and at every
access to its memory, for the path witness: a copy of the module in which each such place calls an
import of its own, "satwarden" "event", with the place's number, so that the sequence of numbers that a
call makes is its path, and each access calls another, "satwarden" "access", with its address and its
number, so that a call's accesses are known too: which bytes it reads and writes, in order. Node.js runs
the copy (wasm_watch.mjs), which gives each call's path as qemu's plugin does (qemu_paths.cpp), and a
digest of its accesses.

    wasm_probes.py <program.wasm> <copy.wasm> <sites.json>

The places, in every function: its entry, the start of each loop (where a branch back lands), the
start of each arm of an if and of its else, the place after each end of a block, loop or if (where a
branch out lands, and the code that falls through), the place after each br_if (its branch not taken),
and the place after each call (where the callee has returned). Two calls that make the same numbers in
the same order run the same instructions.

The accesses, numbered apart from the places: each load and store, just before it runs, with the address
on the operand stack (to which the watch adds the static offset of the instruction), and memory.copy,
memory.fill and memory.init, with each address among their operands and, as an access of its own, their
length. A probe keeps the operands in locals of its own, which the copy appends to each function that
accesses memory, and puts them back, so that the operand stack is as it was. Atomic and SIMD
instructions are not read, and a module with them is unreadable.

The imports come after the module's own, so every function of the module is numbered two more in the
copy: each call, export, element and ref.func is renumbered. Custom sections (names, debug information)
are left out of the copy.

sites.json: the function of each place by its number in the module itself ("functions"), the place of
each function's entry ("entries"), the table's elements ("table": the function at each index, which is
what a function pointer holds), and each access by its number ("accesses"): [offset, width, kind], its
static offset, how many bytes it reaches (0 where the length that follows it says), and its kind, 0 a
load, 1 a store, 2 the length of a memory.copy, memory.fill or memory.init, which its call hands where
the others hand an address.
"""
import json
import sys
from pathlib import Path

EVENT, ACCESS = ("satwarden", "event"), ("satwarden", "access")
I32, I64, F32, F64 = 0x7F, 0x7E, 0x7D, 0x7C
VALUE_TYPES = {0x7F, 0x7E, 0x7D, 0x7C, 0x7B, 0x70, 0x6F}


class Unreadable(Exception):
    """A module this reader cannot rewrite: one line says why."""


class Reader:
    def __init__(self, data, at=0):
        self.data, self.at = data, at

    def byte(self):
        b = self.data[self.at]
        self.at += 1
        return b

    def u(self, signed=False):
        """A LEB128 number, unsigned or signed."""
        result, shift = 0, 0
        while True:
            b = self.byte()
            result |= (b & 0x7F) << shift
            shift += 7
            if b < 0x80:
                return result - (1 << shift) if signed and b & 0x40 else result

    def s(self):
        return self.u(signed=True)

    def take(self, n):
        chunk = self.data[self.at:self.at + n]
        self.at += n
        return chunk

    def name(self):
        return self.take(self.u())

    def since(self, start):
        """The bytes read since start."""
        return self.data[start:self.at]


def u(n):
    out = bytearray()
    while True:
        b, n = n & 0x7F, n >> 7
        out.append(b | (0x80 if n else 0))
        if not n:
            return bytes(out)


def s(n):
    out = bytearray()
    while True:
        b, n = n & 0x7F, n >> 7
        done = (n == 0 and not b & 0x40) or (n == -1 and b & 0x40)
        out.append(b | (0 if done else 0x80))
        if done:
            return bytes(out)


def vector(items):
    return u(len(items)) + b"".join(items)


# The immediates of each instruction of the versions clang++ 13 to 22 emit for wasm32 (MVP, sign
# extension, saturating truncation, bulk memory, reference types, multiple values), by opcode.
NONE, INDEX, MEMARG, BLOCKTYPE = "none", "index", "memarg", "blocktype"
IMMEDIATES = {0x00: NONE, 0x01: NONE, 0x02: BLOCKTYPE, 0x03: BLOCKTYPE, 0x04: BLOCKTYPE, 0x05: NONE, 0x0B: NONE,
              0x0C: INDEX, 0x0D: INDEX, 0x0E: "br_table", 0x0F: NONE, 0x10: "call", 0x11: "two", 0x12: "call",
              0x13: "two", 0x1A: NONE, 0x1B: NONE, 0x1C: "types", 0x20: INDEX, 0x21: INDEX, 0x22: INDEX,
              0x23: INDEX, 0x24: INDEX, 0x25: INDEX, 0x26: INDEX, 0x3F: INDEX, 0x40: INDEX, 0x41: "i32",
              0x42: "i64", 0x43: "f32", 0x44: "f64", 0xD0: "reftype", 0xD1: NONE, 0xD2: "call"}
IMMEDIATES.update({op: MEMARG for op in range(0x28, 0x3F)})
IMMEDIATES.update({op: NONE for op in range(0x45, 0xC5)})
# 0xFC: saturating truncation (0-7), then bulk memory and tables, by the count of their indices
PREFIXED = {**{op: 0 for op in range(8)}, 8: 2, 9: 1, 10: 2, 11: 1, 12: 2, 13: 1, 14: 2, 15: 1, 16: 1, 17: 1}


def instruction(r):
    """Reads one instruction: (opcode, its immediates' bytes, the function index it names or None)."""
    start = r.at
    op = r.byte()
    if op == 0xFC:
        sub = r.u()
        if sub not in PREFIXED:
            raise Unreadable(f"instruction 0xfc {sub} at {start:#x}")
        for _ in range(PREFIXED[sub]):
            r.u()
        return op, r.since(start + 1), None
    kind = IMMEDIATES.get(op)
    if kind is None:
        raise Unreadable(f"opcode {op:#04x} at {start:#x}")
    function = None
    if kind == INDEX:
        r.u()
    elif kind == BLOCKTYPE:
        if r.data[r.at] in VALUE_TYPES or r.data[r.at] == 0x40:
            r.byte()
        else:
            r.s()
    elif kind == MEMARG:
        if r.u() & 0x40:
            raise Unreadable(f"a memory other than the first at {start:#x}")
        r.u()
    elif kind == "br_table":
        for _ in range(r.u() + 1):
            r.u()
    elif kind == "call":
        function = r.u()
    elif kind == "two":
        r.u()
        r.u()
    elif kind == "types":
        for _ in range(r.u()):
            r.byte()
    elif kind == "i32" or kind == "i64":
        r.s()
    elif kind == "f32":
        r.take(4)
    elif kind == "f64":
        r.take(8)
    elif kind == "reftype":
        r.byte()
    return op, r.since(start + 1), function


def renumbered(op, immediates, function, shift):
    """An instruction again, with the function it names renumbered."""
    if function is None:
        return bytes([op]) + immediates
    return bytes([op]) + u(shift(function))


def constant(r, shift):
    """A constant expression (an offset, an element, a global's value), up to its end, renumbered."""
    out = bytearray()
    while True:
        op, immediates, function = instruction(r)
        out += renumbered(op, immediates, function, shift)
        if op == 0x0B:
            return bytes(out)


# The bytes that each load and store reaches, by opcode, and the type of the value that a store takes.
WIDTHS = dict(zip(range(0x28, 0x3F), (4, 8, 4, 8, 1, 1, 2, 2, 1, 1, 2, 2, 4, 4, 4, 8, 4, 8, 1, 2, 1, 2, 4)))
STORED = {0x36: I32, 0x37: I64, 0x38: F32, 0x39: F64, 0x3A: I32, 0x3B: I32, 0x3C: I64, 0x3D: I64, 0x3E: I64}
LOAD, STORE, LENGTH = 0, 1, 2
# memory.init, memory.copy and memory.fill (0xfc 8, 10, 11) take three i32s, where to, where from (in a
# data segment, in memory, or the byte to fill with) and how many bytes: the kind of access of each.
BULK = {8: (STORE, None, LENGTH), 10: (STORE, LOAD, LENGTH), 11: (STORE, None, LENGTH)}
# The locals that a probe of an access keeps operands in, after the function's own: three i32s, then
# one i64, f32 and f64 each for a store's value (an i32 one goes in the second i32).
HELD = bytes([3, I32, 1, I64, 1, F32, 1, F64])
HOLDER = {I32: 1, I64: 3, F32: 4, F64: 5}


def accessed(op, immediates):
    """The operands of an instruction that accesses memory, in order, as the locals that its probe keeps
    them in, each with its access ([offset, width, kind]) or None; none for other instructions."""
    if op in WIDTHS:
        memarg = Reader(immediates)
        memarg.u()
        offset = memarg.u()
        if op in STORED:
            return [(0, [offset, WIDTHS[op], STORE]), (HOLDER[STORED[op]], None)]
        return [(0, [offset, WIDTHS[op], LOAD])]
    if op == 0xFC and (sub := Reader(immediates).u()) in BULK:
        return [(n, None if kind is None else [0, 0, kind]) for n, kind in enumerate(BULK[sub])]
    return []


def probed_code(body, index, params, shift, imports, sites, accesses):
    """A function's code with a probe at each place and access of the module's doc: (its bytes, its
    entry's place)."""
    event, access = imports
    r = Reader(body)
    groups, declared = r.u(), 0
    locals_start = r.at
    for _ in range(groups):
        declared += r.u()
        r.byte()
    own_locals = r.since(locals_start)
    out = bytearray()

    def probe():
        sites.append(index)
        out.extend(b"\x41" + s(len(sites) - 1) + b"\x10" + u(event))
        return len(sites) - 1

    def local(op, n):
        return bytes([op]) + u(params + declared + n)

    def reached(n, what):
        """The call of the access import with the address that local n holds."""
        accesses.append(what)
        return local(0x20, n) + b"\x41" + s(len(accesses) - 1) + b"\x10" + u(access)

    entry = probe()
    depth, held = 1, False
    while r.at < len(body):
        op, immediates, function = instruction(r)
        operands = accessed(op, immediates)
        if operands:
            # off the stack into locals, the last first; each access's call; back on the stack
            out += b"".join(local(0x21, n) for n, _ in reversed(operands))
            out += b"".join(reached(n, what) for n, what in operands if what)
            out += b"".join(local(0x20, n) for n, _ in operands)
            held = True
        out += renumbered(op, immediates, function, shift)
        if op in (0x02, 0x03, 0x04):
            depth += 1
        elif op == 0x0B:
            depth -= 1
            if depth == 0:
                break
        if op in (0x03, 0x04, 0x05, 0x0D, 0x10, 0x11) or (op == 0x0B and depth > 0):
            probe()
    if r.at != len(body):
        raise Unreadable(f"function {index} goes on after its end")
    if held:
        return u(groups + 4) + own_locals + HELD + bytes(out), entry
    return u(groups) + own_locals + bytes(out), entry


def counted(data):
    """A vector's count and the bytes of its items."""
    r = Reader(data)
    count = r.u()
    return count, data[r.at:]


def skip_limits(r):
    if r.byte() & 1:
        r.u()
    r.u()


def signatures(types):
    """Each type's parameters and results, in order."""
    r, found = Reader(types), []
    for _ in range(r.u()):
        if r.byte() != 0x60:
            raise Unreadable("a type that is no function's")
        found.append(([r.byte() for _ in range(r.u())], [r.byte() for _ in range(r.u())]))
    return found


def import_type(types, params):
    """The number of the type of an import that takes params and gives nothing, and the type section with
    it added if it lacks it."""
    found = signatures(types)
    if (params, []) in found:
        return found.index((params, [])), types
    return len(found), u(len(found) + 1) + counted(types)[1] + bytes([0x60, len(params), *params, 0])


def function_import(name, type_index):
    """An import's entry: its module and name, and the type of the function."""
    return b"".join(u(len(n)) + n.encode() for n in name) + b"\x00" + u(type_index)


def imported_functions(imports):
    """How many functions the module imports, which keep their numbers in the copy."""
    r = Reader(imports)
    functions = 0
    for _ in range(r.u()):
        r.name()
        r.name()
        desc = r.byte()
        if desc == 0x00:
            r.u()
            functions += 1
        elif desc == 0x01:
            r.byte()
            skip_limits(r)
        elif desc == 0x02:
            skip_limits(r)
        elif desc == 0x03:
            r.take(2)
        else:
            raise Unreadable(f"an import of kind {desc}")
    return functions


def elements(data, shift):
    """The element section renumbered, and the function at each index of the table."""
    r = Reader(data)
    table, segments = {}, []
    for _ in range(r.u()):
        flags = r.u()
        out = bytearray(u(flags))
        offset = None
        if flags in (2, 6):
            out += u(r.u())
        if flags in (0, 2, 4, 6):
            if r.data[r.at] == 0x41:
                offset = Reader(r.data, r.at + 1).s()
            out += constant(r, shift)
        if flags in (1, 2, 3, 5, 6, 7):
            out.append(r.byte())  # its element kind, or its reference type
        items = r.u()
        out += u(items)
        for n in range(items):
            if flags < 4:
                function = r.u()
                out += u(shift(function))
            else:
                function = Reader(r.data, r.at + 1).u() if r.data[r.at] == 0xD2 else None
                out += constant(r, shift)
            if offset is not None and function is not None:
                table[offset + n] = function
        segments.append(bytes(out))
    return vector(segments), table


def exports(data, shift):
    r = Reader(data)
    out = []
    for _ in range(r.u()):
        name = r.name()
        desc, index = r.byte(), r.u()
        out.append(u(len(name)) + name + bytes([desc]) + u(shift(index) if desc == 0 else index))
    return vector(out)


def globals_(data, shift):
    r = Reader(data)
    out = []
    for _ in range(r.u()):
        value_type, mutable = r.take(2)
        out.append(bytes([value_type, mutable]) + constant(r, shift))
    return vector(out)


def read_sections(module):
    """The module's sections, in order, as (id, payload)."""
    if module[:8] != b"\0asm\1\0\0\0":
        raise Unreadable("no WebAssembly module of version 1")
    r, found = Reader(module, 8), []
    while r.at < len(module):
        kind = r.byte()
        found.append((kind, r.name()))
    return found


def probe(module):
    """The copy of a module with its probes, and what sites.json holds."""
    sections = read_sections(module)
    payloads = {kind: data for kind, data in sections if kind != 0}
    if 1 not in payloads or 2 not in payloads or 10 not in payloads:
        raise Unreadable("a module without types, imports or code")
    memories = Reader(payloads.get(5, u(0)))
    if memories.u() and memories.byte() & 4:
        raise Unreadable("a memory of 64-bit addresses")
    event_type, payloads[1] = import_type(payloads[1], [I32])
    access_type, payloads[1] = import_type(payloads[1], [I32, I32])
    types = signatures(payloads[1])
    imported = imported_functions(payloads[2])
    count, items = counted(payloads[2])
    payloads[2] = u(count + 2) + items + function_import(EVENT, event_type) + function_import(ACCESS, access_type)
    f = Reader(payloads.get(3, u(0)))
    params = [len(types[f.u()][0]) for _ in range(f.u())]

    def shift(function):
        return function if function < imported else function + 2

    table = {}
    if 9 in payloads:
        payloads[9], table = elements(payloads[9], shift)
    if 7 in payloads:
        payloads[7] = exports(payloads[7], shift)
    if 8 in payloads:
        payloads[8] = u(shift(Reader(payloads[8]).u()))
    if 6 in payloads:
        payloads[6] = globals_(payloads[6], shift)
    sites, entries, accesses, bodies = [], {}, [], []
    c = Reader(payloads[10])
    for n in range(c.u()):
        code, entries[imported + n] = probed_code(c.name(), imported + n, params[n], shift, (imported, imported + 1),
                                                  sites, accesses)
        bodies.append(u(len(code)) + code)
    payloads[10] = vector(bodies)
    out = bytearray(module[:8])
    for kind, _ in sections:
        if kind != 0:
            out += bytes([kind]) + u(len(payloads[kind])) + payloads[kind]
    return bytes(out), {"functions": sites, "entries": entries, "table": table, "accesses": accesses}


def code(module):
    """Each function's code, by its number in the module: what makes two bodies the same."""
    payloads = dict(read_sections(module))
    imported, found = imported_functions(payloads.get(2, u(0))), {}
    c = Reader(payloads.get(10, u(0)))
    for n in range(c.u()):
        found[imported + n] = c.name()
    return found


def table(module):
    """The function at each index of the module's table, which is what a function pointer holds."""
    payloads = dict(read_sections(module))
    return elements(payloads[9], lambda function: function)[1] if 9 in payloads else {}


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        copy, sites = probe(Path(argv[1]).read_bytes())
    except (Unreadable, IndexError) as e:
        print(f"wasm_probes: error: {argv[1]}: {e or 'the module ends too soon'}")
        return 1
    Path(argv[2]).write_bytes(copy)
    Path(argv[3]).write_text(json.dumps(sites))
    print(f"wasm_probes: {len(sites['functions'])} places and {len(sites['accesses'])} accesses of "
          f"{len(sites['entries'])} functions")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
