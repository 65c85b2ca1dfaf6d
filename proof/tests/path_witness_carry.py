#!/usr/bin/env python3
"""The path witness carries a program's paths only to bodies of the same bytes: the fingerprint under
which it stores them is the same for a copy of the program, and another when one byte of one listed
body is changed, for each body in turn; and what the calls ran outside the bodies (harness.hpp's
called_division, which called_fixture calls) and where they went from function to function
(indirect_fixture's call of indirect_step through its pointer) is carried into a copy of the program,
at the functions' addresses, and into none in which one byte of one of those functions is changed. Nothing is run but the program's
listing.

    path_witness_carry.py <qemu> <objdump> <program> <isa>
"""
import shutil
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "host"))
import disassembly  # noqa: E402
import path_witness  # noqa: E402


def fingerprint(qemu, objdump, program, isa, listed, work):
    """The witness's fingerprint of the program's listed bodies."""
    tracer = path_witness.Tracer(qemu, objdump, str(program), isa, [], None, 60, work)
    return path_witness.fingerprint(tracer, listed, {b.address: tracer.bytes_of(b.address) for b in listed.bodies})


def outside(qemu, objdump, program, isa, copy, work):
    """The record of a block that ran in a called function, and of a way that a call went from a block of
    indirect_fixture to indirect_step's entry: carried into a copy of the program at those functions'
    addresses, and into none in which one byte of either function that it names is changed. The
    failures' count."""
    tracer = path_witness.Tracer(qemu, objdump, program, isa, [], None, 60, work)
    called, pointing, pointed = (next(f for f in tracer.table if f.name.startswith(name) and f.size)
                                 for name in ("called_division", "indirect_fixture", "indirect_step"))
    lines = [f"code {called.start:x} {called.start + 4:x}",
             f"went {pointing.start:x} {pointing.start + 4:x} {pointed.start:x}"]
    ran = Path(work) / "ran"
    ran.write_text("".join(line + "\n" for line in lines))
    record = tracer.outside_code(ran, [])
    shutil.copyfile(program, copy)
    into_copy = path_witness.Tracer(qemu, objdump, str(copy), isa, [], None, 60, work).relocated(record)
    if into_copy is None or sorted(into_copy) != sorted(lines):
        print(f"path_witness_carry: error: {lines} is carried into a copy as {into_copy}")
        return 1
    failures = 0
    for changed in (called, pointed):
        data = bytearray(Path(program).read_bytes())
        data[disassembly.file_offset(program, changed.start + changed.size // 2)] ^= 0xFF
        copy.write_bytes(data)
        into_changed = path_witness.Tracer(qemu, objdump, str(copy), isa, [], None, 60, work).relocated(record)
        if into_changed is not None:
            print(f"path_witness_carry: error: {lines} is carried into a program in which {changed.name} differs")
            failures += 1
    return failures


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
            data[disassembly.file_offset(program, start + size // 2)] ^= 0xFF
            copy.write_bytes(data)
            if fingerprint(qemu, objdump, copy, isa, listed, work) == original:
                print(f"path_witness_carry: error: {body.kernel}: a byte changed in its body leaves the fingerprint "
                      "as it was: its paths would be carried to other code")
                failures += 1
        failures += outside(qemu, objdump, program, isa, copy, work)
    if not failures:
        print(f"path_witness_carry: {len(listed.bodies)} bodies: each changed byte changes the fingerprint, a copy "
              "does not; what ran outside them and where calls went are carried by their functions' bytes")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
