#!/usr/bin/env python3
"""A WebAssembly program with a probe at every place where its control flow joins or parts, for the path
witness: a copy of the module in which each such place calls an import of its own, "satwarden" "event",
with the place's number, so that the sequence of numbers that a call makes is its path. Node.js runs the
copy (wasm_watch.mjs), which gives each call's path as qemu's plugin does (qemu_paths.cpp).

    wasm_probes.py <program.wasm> <copy.wasm> <sites.json>

The places, in every function: its entry, the start of each loop (where a branch back lands), the
start of each arm of an if and of its else, the place after each end of a block, loop or if (where a
branch out lands, and the code that falls through), the place after each br_if (its branch not taken),
and the place after each call (where the callee has returned). Two calls that make the same numbers in
the same order run the same instructions. The import comes after the module's own, so every function
of the module is numbered one more in the copy: each call, export, element and ref.func is renumbered.
Custom sections (names, debug information) are left out of the copy.

sites.json: the function of each place by its number in the module itself ("functions"), the place of
each function's entry ("entries"), and the table's elements ("table": the function at each index,
which is what a function pointer holds).
"""
import json
import sys
from pathlib import Path

EVENT = ("satwarden", "event")
I32 = 0x7F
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
        r.u()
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


def probed_code(body, index, shift, event, sites):
    """A function's code with a probe at each place of the module's doc: (its bytes, its entry's place)."""
    r = Reader(body)
    locals_start = r.at
    for _ in range(r.u()):
        r.u()
        r.byte()
    out = bytearray(r.since(locals_start))

    def probe():
        sites.append(index)
        out.extend(b"\x41" + s(len(sites) - 1) + b"\x10" + u(event))
        return len(sites) - 1

    entry = probe()
    depth = 1
    while r.at < len(body):
        op, immediates, function = instruction(r)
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
    return bytes(out), entry


def counted(data):
    """A vector's count and the bytes of its items."""
    r = Reader(data)
    count = r.u()
    return count, data[r.at:]


def skip_limits(r):
    if r.byte() & 1:
        r.u()
    r.u()


def event_type(types):
    """The number of the type (param i32) of the event, and the type section with it added if it lacks it."""
    r = Reader(types)
    count = r.u()
    for n in range(count):
        if r.byte() != 0x60:
            raise Unreadable("a type that is no function's")
        params = [r.byte() for _ in range(r.u())]
        results = [r.byte() for _ in range(r.u())]
        if params == [I32] and not results:
            return n, types
    return count, u(count + 1) + counted(types)[1] + bytes([0x60, 1, I32, 0])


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
    event_type_index, payloads[1] = event_type(payloads[1])
    imported = imported_functions(payloads[2])
    count, items = counted(payloads[2])
    payloads[2] = u(count + 1) + items + b"".join(u(len(n)) + n.encode() for n in EVENT) + b"\x00" + \
        u(event_type_index)

    def shift(function):
        return function if function < imported else function + 1

    table = {}
    if 9 in payloads:
        payloads[9], table = elements(payloads[9], shift)
    if 7 in payloads:
        payloads[7] = exports(payloads[7], shift)
    if 8 in payloads:
        payloads[8] = u(shift(Reader(payloads[8]).u()))
    if 6 in payloads:
        payloads[6] = globals_(payloads[6], shift)
    sites, entries, bodies = [], {}, []
    c = Reader(payloads[10])
    for n in range(c.u()):
        code, entries[imported + n] = probed_code(c.name(), imported + n, shift, imported, sites)
        bodies.append(u(len(code)) + code)
    payloads[10] = vector(bodies)
    out = bytearray(module[:8])
    for kind, _ in sections:
        if kind != 0:
            out += bytes([kind]) + u(len(payloads[kind])) + payloads[kind]
    return bytes(out), {"functions": sites, "entries": entries, "table": table}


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
    print(f"wasm_probes: {len(sites['functions'])} places of {len(sites['entries'])} functions")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
