#!/usr/bin/env python3
"""A program's functions, as its symbol table gives them, read once for the branch scan and the path
witness alike: each by its plain name (demangled, without its parameters), as the (start, size) of each
of its bodies. An ELF symbol has its size; a PE symbol has none, so a PE function ends where the next
symbol of its section (of any type) begins, or its section ends, as objdump's own listing cuts it.
"""
import bisect
import os
import re
import subprocess

# objdump -t of an ELF program: a function's value, flags, section, size, and before its name PowerPC's
# local entry point (0x60)
SYMBOL = re.compile(r"([0-9a-f]+) .{6}F \S+\s+([0-9a-f]+)\s+(?:0x[0-9a-f]+ )?(.+)$")
# objdump -h of a PE program: <index> <name> <size> <address>; objdump -t: each symbol's section
# (numbered from 1), its type (20: a function) and its offset in the section
PE_SECTION = re.compile(r"^\s*(\d+) (\S+)\s+([0-9a-f]+)\s+([0-9a-f]+)\s")
PE_SYMBOL = re.compile(r"^\[\s*\d+\]\(sec\s+(\d+)\)\(fl [^)]*\)\(ty\s+([0-9a-f]+)\)\(scl\s+\d+\) \(nx \d+\) "
                       r"0x([0-9a-f]+) (.+)$")


def plain_name(symbol):
    """A function's name without its parameters, demangled by objdump or, from wasm-objdump, mangled."""
    mangled = re.match(r"_Z(\d+)", symbol)
    if mangled:
        end = mangled.end()
        return symbol[end:end + int(mangled.group(1))]
    return symbol.removeprefix("(anonymous namespace)::").split("(")[0]


def functions(objdump, program, isa):
    """The program's functions by their plain names, as (start, size): from its symbol table, or a PE
    program's."""
    run = dict(stdout=subprocess.PIPE, text=True, env=dict(os.environ, LC_ALL="C"))
    table = subprocess.run([objdump, "-t", "-C", program], **run).stdout.splitlines()
    found = {}
    for symbol in filter(None, map(SYMBOL.match, table)):
        start = int(symbol.group(1), 16)
        if isa == "arm":
            start &= ~1  # a Thumb function's symbol has bit 0 set
        found.setdefault(plain_name(symbol.group(3).strip()), []).append((start, int(symbol.group(2), 16)))
    if found or not any(map(PE_SYMBOL.match, table)):
        return found
    headers = subprocess.run([objdump, "-h", program], **run).stdout.splitlines()
    sections = {int(m.group(1)) + 1: (int(m.group(4), 16), int(m.group(3), 16))
                for m in filter(None, map(PE_SECTION.match, headers))}
    symbols = [(int(m.group(1)), sections[int(m.group(1))][0] + int(m.group(3), 16), m.group(2) == "20", m.group(4))
               for m in filter(None, map(PE_SYMBOL.match, table)) if int(m.group(1)) in sections]
    starts = {section: sorted({start for s, start, _, _ in symbols if s == section}) for section in sections}
    for section, start, function, name in symbols:
        if function:
            base, size = sections[section]
            later = starts[section][bisect.bisect_right(starts[section], start):]
            found.setdefault(plain_name(name.strip()), []).append((start, (later[0] if later else base + size) - start))
    return found
