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

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "host"))
import path_witness  # noqa: E402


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


def fingerprint(qemu, objdump, program, isa, listed, work):
    """The witness's fingerprint of the program's listed bodies."""
    tracer = path_witness.Tracer(qemu, objdump, str(program), isa, [], None, 60, work)
    return path_witness.fingerprint(tracer, listed, {b.address: tracer.bytes_of(b.address) for b in listed.bodies})


def main(argv):
    qemu, objdump, program, isa = argv[1:5]
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        tracer = path_witness.Tracer(qemu, objdump, program, isa, [], None, 60, work)
        listed = tracer.listing()
        original = fingerprint(qemu, objdump, program, isa, listed, work)
        copy = Path(work) / Path(program).name
        shutil.copyfile(program, copy)
        if fingerprint(qemu, objdump, copy, isa, listed, work) != original:
            print(f"path_witness_carry: error: a copy of {program} has another fingerprint")
            failures += 1
        for body in listed.bodies:
            start, size = tracer.function(body.address)
            data = bytearray(Path(program).read_bytes())
            data[file_offset(program, start + size // 2)] ^= 0xFF
            copy.write_bytes(data)
            if fingerprint(qemu, objdump, copy, isa, listed, work) == original:
                print(f"path_witness_carry: error: {body.kernel}: a byte changed in its body leaves the fingerprint "
                      "as it was: its paths would be carried to other code")
                failures += 1
    if not failures:
        print(f"path_witness_carry: {len(listed.bodies)} bodies: each changed byte changes the fingerprint, a copy "
              "does not")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
