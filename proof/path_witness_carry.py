#!/usr/bin/env python3
"""The path witness carries a program's paths only to bodies of the same bytes: the fingerprint under
which it stores them is the same for a copy of the program, and another when one byte of one listed
body is changed, for each body in turn. Nothing is run but the program's listing.

    path_witness_carry.py <qemu> <objdump> <program> <isa>
"""
import shutil
import struct
import sys
import tempfile
from pathlib import Path

import path_witness
from symbols import functions


def file_offset(program, address):
    """Where in an ELF program's file the byte at address lies, by the segment that loads it."""
    data = Path(program).read_bytes()
    wide, order = data[4] == 2, "<" if data[5] == 1 else ">"  # ELFCLASS64, ELFDATA2LSB
    phoff, = struct.unpack_from(order + ("Q" if wide else "I"), data, 0x20 if wide else 0x1C)
    entry_size, count = struct.unpack_from(order + "HH", data, 0x36 if wide else 0x2A)
    for at in range(phoff, phoff + count * entry_size, entry_size):
        if wide:
            kind, _, offset, start, _, size = struct.unpack_from(order + "IIQQQQ", data, at)
        else:
            kind, offset, start, _, size = struct.unpack_from(order + "IIIII", data, at)
        if kind == 1 and start <= address < start + size:  # PT_LOAD
            return offset + address - start
    return None


def fingerprint(qemu, objdump, program, isa, listed, table):
    """The witness's fingerprint of the program's listed bodies; table: its functions, which a copy shares."""
    bytes_of = path_witness.body_bytes(objdump, program, isa, {body for body, *_ in listed}, table)
    return path_witness.fingerprint(qemu, isa, [], listed, bytes_of)


def main(argv):
    qemu, objdump, program, isa = argv[1:5]
    listed = path_witness.listing(qemu, program, isa, [], [])
    if not listed:
        print(f"path_witness_carry: error: {program} lists no body")
        return 1
    table = functions(objdump, program, isa)
    original = fingerprint(qemu, objdump, program, isa, listed, table)
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        copy = Path(work) / Path(program).name
        shutil.copyfile(program, copy)
        if fingerprint(qemu, objdump, copy, isa, listed, table) != original:
            print(f"path_witness_carry: error: a copy of {program} has another fingerprint")
            failures += 1
        for body, *_ in listed:
            start, size = table[body][0]
            where = file_offset(program, start + size // 2)
            data = bytearray(Path(program).read_bytes())
            data[where] ^= 0xFF
            copy.write_bytes(data)
            if fingerprint(qemu, objdump, copy, isa, listed, table) == original:
                print(f"path_witness_carry: error: {body}: a byte changed in its body leaves the fingerprint as it "
                      "was: its paths would be carried to other code")
                failures += 1
    if not failures:
        print(f"path_witness_carry: {len(listed)} bodies: each changed byte changes the fingerprint, a copy does not")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
