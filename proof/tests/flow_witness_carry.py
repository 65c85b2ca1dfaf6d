#!/usr/bin/env python3
"""The data-flow witness carries what memcheck found only into programs whose code that the set's bodies'
calls ran is the same: the fingerprint under which it stores its findings is the same for a copy of the
program, and for one where a byte of a fixture or of a fixture's helper (called_division, which the ran
file says ran) is changed, each in turn; another where a byte of one of the set's bodies is changed, each
in turn, or of a function that the ran file says ran; and there is none where the ran file names code
that no function holds, or where there is no ran file. Nothing is run but the program's listing, under
its runner where it has one (qemu-user).

    flow_witness_carry.py <objdump> <program> <isa> [<runner>...]
"""
import shutil
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "host"))
import bodies  # noqa: E402
import disassembly  # noqa: E402
import flow_witness  # noqa: E402
import verdict  # noqa: E402


def main(argv):
    objdump, program, isa, runner = argv[1], argv[2], argv[3], argv[4:]
    listed = bodies.listing(bodies.run_within([*runner, program, "--list"], 60), isa)
    table = disassembly.functions(objdump, program, isa)
    called = next(f for f in table if f.name.startswith("called_division") and f.size)
    own = {body.address for body in listed.bodies} | set(listed.helpers) | {listed.caller, listed.done}
    other = next(f for f in table if f.size >= 16 and f.start not in own)  # a function of the C library
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        ran, copy = Path(work) / "ran", Path(work) / Path(program).name
        ran.write_text(f"code {called.start:x} {called.start + 4:x}\ncode {other.start:x} {other.start + 4:x}\n")

        def fingerprint(path, ran=ran):
            return flow_witness.fingerprint(str(path), isa, listed, disassembly.functions(objdump, str(path), isa), ran,
                                            verdict.FIXTURES)

        def changed_in(function):
            data = bytearray(Path(program).read_bytes())
            data[disassembly.file_offset(program, function.start + function.size // 2)] ^= 0xFF
            copy.write_bytes(data)
            return fingerprint(copy)

        original = fingerprint(program)
        shutil.copyfile(program, copy)
        if original is None or fingerprint(copy) != original:
            print(f"flow_witness_carry: error: a copy of {program} has another fingerprint, or none")
            failures += 1
        functions = [(body.kernel, disassembly.at(table, body.address)) for body in listed.bodies]
        for name, function in functions + [("called_division, which ran", called), (f"{other.name}, which ran", other)]:
            harness = name.split(",")[0] in verdict.FIXTURES or function == called
            if (changed_in(function) == original) != harness:
                print(f"flow_witness_carry: error: {name}: a byte changed in it "
                      + ("changes the fingerprint: the fixtures' code would decide what a set's bodies carry"
                         if harness else "leaves the fingerprint as it was: what memcheck found would be carried "
                         "to other code"))
                failures += 1
        nowhere = Path(work) / "nowhere"
        nowhere.write_text("code 10 14\n")
        if fingerprint(program, nowhere) is not None or fingerprint(program, Path(work) / "none") is not None:
            print("flow_witness_carry: error: a fingerprint of code that no function holds, or without a ran file")
            failures += 1
    if not failures:
        print(f"flow_witness_carry: {len(functions) + 2} functions changed: each of the set's, and what its calls ran, "
              "another fingerprint; each of the fixtures', and a copy, the same")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
