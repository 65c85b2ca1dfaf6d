#!/usr/bin/env python3
"""The functions that an ifunc may choose, in a static ELF program. Start-up fills each slot that an
IRELATIVE relocation names with what that relocation's resolver returns for the CPU it runs on, and a
PLT stub jumps through the slot: the scan sees where the calls went on from a stub (the witness's
choice) and reads every function the resolver may return. Those are the function entries whose
addresses the resolver's code forms, whichever way its branches go: FORMERS, per ISA, says which
instructions put an address in a register, or a register's value plus an offset.

    ifuncs.py <objdump> <program> <isa> [--none-in-data]
                                           each resolver and the functions it may choose, one a line;
                                           status 1 where the formers find none for one; with
                                           --none-in-data also where a resolver's slot lies in the
                                           program's own data, as a table of kernels that holds an
                                           ifunc has it (the path witness then runs under each CPU)

An ISA without formers (arm: a Thumb resolver loads its addresses from a literal pool) has no
candidates here, and the scan names a call through its stub as code it did not read.
"""
import re
import struct
import sys
from pathlib import Path

# Each ELF machine's IRELATIVE relocation type
IRELATIVE = {62: 37, 3: 42, 183: 1032, 40: 160, 21: 248, 20: 248, 22: 61, 243: 58}
SHT_SYMTAB, SHT_RELA, SHT_REL, STT_FUNC, STT_GNU_IFUNC = 2, 4, 9, 2, 10
NEAR = 65536  # resolvers at most this many bytes apart are listed by one objdump

NUMBER = r"-?(?:0x[0-9a-f]+|\d+)"
HEX = r"(?:0x)?[0-9a-f]+"
# Per ISA, (kind, pattern of "mnemonic operands"), by the pattern's groups: "form" an address (at);
# "thunk" a register (to) that gets the next instruction's address (i686's __x86.get_pc_thunk); "set" a
# register and its value (at: an address; high: 16 bits up); "add" a register that gets another's value
# (from) plus an offset (by; high: 16 bits up), a formed address unless "keep"; "load" a register that
# gets the word at another's value plus an offset (a slot of the GOT or the TOC). Registers are compared
# as written, without %, r or x; every pattern is matched against the instruction without its comment,
# but a "comment" form's (x86-64's rip-relative lea, whose address objdump's comment gives).
FORMERS = {
    "x86": [
        ("comment", rf"lea\w*\s.*#\s*(?P<at>{HEX})\b"),
        ("thunk", r"call\w*\s.*<__x86\.get_pc_thunk\.(?P<to>\w+)>"),
        ("keep", rf"add\w*\s+\$(?P<by>{NUMBER}),\s*%(?P<to>\w+)$"),
        ("add", rf"lea\w*\s+(?P<by>{NUMBER})\(%(?P<from>\w+)\),\s*%(?P<to>\w+)$"),
        ("form", rf"mov\w*\s+\$(?P<at>{NUMBER}),\s*%\w+$"),
        ("form", rf"lea\w*\s+(?P<at>{NUMBER}),\s*%\w+$"),  # an absolute address (clang++ -O0 on i686)
    ],
    "aarch64": [
        ("set", rf"adrp\s+x(?P<to>\d+),\s*(?P<at>{HEX})\b"),
        ("add", rf"add\s+x(?P<to>\d+),\s*x(?P<from>\d+),\s*#(?P<by>{NUMBER})$"),
        ("load", rf"ldr\s+x(?P<to>\d+),\s*\[x(?P<from>\d+)(?:,\s*#(?P<by>{NUMBER}))?\]$"),
    ],
    "ppc": [
        ("set", rf"lis\s+r?(?P<to>\d+),\s*(?P<high>{NUMBER})$"),
        ("keep", rf"addis\s+r?(?P<to>\d+),\s*r?(?P<from>\d+),\s*(?P<high>{NUMBER})$"),
        ("add", rf"addi\s+r?(?P<to>\d+),\s*r?(?P<from>\d+),\s*(?P<by>{NUMBER})$"),
        ("load", rf"ld\s+r?(?P<to>\d+),\s*(?P<by>{NUMBER})\(r?(?P<from>\d+)\)$"),
    ],
    "s390x": [
        ("form", rf"larl\s+%r\d+,\s*(?P<at>{HEX})\b"),
    ],
}


def number(text, hexadecimal=False):
    return int(text, 16) if hexadecimal else int(text, 0)


def formed(isa, instructions, start, word=lambda address: None):
    """The addresses that a resolver's instructions ([(address, "mnemonic operands")] in order) form:
    start, its entry, is in PowerPC's r12 (its global entry adds to it); word(address) is the word that
    the program's file holds there, or None."""
    registers, found = {"12": start} if isa == "ppc" else {}, set()
    for n, (address, text) in enumerate(instructions):
        plain = re.sub(r"\s*#.*$", "", text) if isa == "x86" else text
        for kind, pattern in FORMERS.get(isa, ()):
            m = re.match(pattern, text if kind == "comment" else plain)
            if not m:
                continue
            got = m.groupdict()
            source = got.get("from") or (got["to"] if kind == "keep" else None)  # x86's add adds to its own
            base = registers.get(source) if source else 0
            offset = number(got["by"]) if got.get("by") else number(got["high"]) << 16 if got.get("high") else 0
            if kind in ("comment", "form"):
                found.add(number(got["at"], kind == "comment" or isa == "s390x"))
            elif kind == "thunk" and n + 1 < len(instructions):
                registers["e" + got["to"]] = instructions[n + 1][0]  # __x86.get_pc_thunk.dx: %edx
            elif kind == "set":
                registers[got["to"]] = number(got["at"], True) if got.get("at") else offset
            elif base is None:
                registers.pop(got["to"], None)
            elif kind == "keep":
                registers[got["to"]] = base + offset
            elif kind == "add":
                registers[got["to"]] = base + offset
                found.add(base + offset)
            elif kind == "load":
                registers.pop(got["to"], None)
                loaded = word(base + offset)
                if loaded is not None:
                    found.add(loaded)
            break
    return {a & 0xFFFFFFFFFFFFFFFF for a in found}


class Elf:
    """An ELF program's file, as far as its ifuncs need it: its machine, its sections, the words it holds."""

    def __init__(self, program):
        self.data = Path(program).read_bytes()
        self.sections, self.machine = [], None
        if self.data[:4] != b"\x7fELF":
            return
        self.wide, self.order = self.data[4] == 2, "<" if self.data[5] == 1 else ">"
        self.machine, = struct.unpack_from(self.order + "H", self.data, 0x12)
        offset, = struct.unpack_from(self.order + ("Q" if self.wide else "I"), self.data, 0x28 if self.wide else 0x20)
        size, count = struct.unpack_from(self.order + "HH", self.data, 0x3A if self.wide else 0x2E)
        self.sections = [struct.unpack_from(self.order + ("IIQQQQIIQQ" if self.wide else "IIIIIIIIII"), self.data,
                                            offset + n * size) for n in range(count)]

    def word(self, address):
        """The word that the file holds for an address of a section with data there; None elsewhere."""
        for _, kind, _, base, offset, length, *_ in self.sections:
            if kind != 8 and base and base <= address <= base + length - (8 if self.wide else 4):  # not NOBITS
                return struct.unpack_from(self.order + ("Q" if self.wide else "I"), self.data, offset + address - base)[0]
        return None

    def in_got(self, address):
        """Whether an address lies in a GOT (.got, .got.plt, .igot...; PowerPC64's .iplt), which the PLT's
        stubs jump through, rather than in the program's own data."""
        names = self.sections[struct.unpack_from(self.order + "H", self.data, 0x3E if self.wide else 0x32)[0]]
        for name, _, _, base, _, length, *_ in self.sections:
            if base <= address < base + length:
                at = names[4] + name
                return re.match(rb"\.(i?got|iplt)\b", self.data[at:self.data.index(b"\0", at)]) is not None
        return False

    def resolvers(self, in_data=False):
        """{start: size} of each resolver that an IRELATIVE relocation names, by the function or ifunc
        symbol there; in_data: of those whose slot lies in the program's own data, not a GOT (a pointer to
        an ifunc that the program holds, as its kernels' table does). A 32-bit program's relocation holds
        no addend: its slot holds the resolver's address."""
        thumb = ~1 if self.machine == 40 else ~0
        wanted, starts, sizes = IRELATIVE.get(self.machine), set(), {}
        for _, kind, _, _, offset, length, _, _, _, entry in self.sections:
            if kind not in (SHT_RELA, SHT_REL, SHT_SYMTAB) or not entry:
                continue
            for at in range(offset, offset + length - entry + 1, entry):
                if kind == SHT_SYMTAB:
                    if self.wide:
                        _, info, _, _, value, extent = struct.unpack_from(self.order + "IBBHQQ", self.data, at)
                    else:
                        _, value, extent, info = struct.unpack_from(self.order + "IIIB", self.data, at)
                    if info & 0xF in (STT_FUNC, STT_GNU_IFUNC) and extent:
                        sizes.setdefault(value & thumb, extent)
                    continue
                slot, info = struct.unpack_from(self.order + ("QQ" if self.wide else "II"), self.data, at)
                if (info & 0xFFFFFFFF if self.wide else info & 0xFF) != wanted or in_data and self.in_got(slot):
                    continue
                if kind == SHT_RELA:
                    addend, = struct.unpack_from(self.order + ("q" if self.wide else "i"), self.data,
                                                 at + (16 if self.wide else 8))
                else:
                    addend = self.word(slot)
                if addend is not None:
                    starts.add(addend & thumb)
        return {start: sizes[start] for start in sorted(starts) if start in sizes}


def candidates(isa, program, code, holding, in_data=False):
    """{resolver: sorted candidates} of each resolver of the program (in_data: of those whose slot lies
    in its own data): the function entries (holding(a) == a) other than itself that its code forms.
    code(start, size): its instructions, [(address, "mnemonic operands")]."""
    elf, spans, found = Elf(program), [], {}
    resolvers = elf.resolvers(in_data)
    for start, size in resolvers.items():  # those near each other listed by one objdump, as the scan lists code
        if spans and start - spans[-1][1] <= NEAR:
            spans[-1][1] = max(spans[-1][1], start + size)
        else:
            spans.append([start, start + size])
    listed = [i for begin, end in spans for i in code(begin, end - begin)]
    for start, size in resolvers.items():
        own = [(address, text) for address, text in listed if start <= address < start + size]
        found[start] = sorted(a for a in formed(isa, own, start, elf.word) if a != start and holding(a) == a)
    return found


def main(argv):
    """Each resolver of the program and the functions it may choose; status 1 where the ISA has formers
    and they find none for some resolver (the reader is blind), or where objdump fails."""
    if len(argv) not in (4, 5) or argv[4:] not in ([], ["--none-in-data"]):
        print("usage: ifuncs.py <objdump> <program> <isa> [--none-in-data]", file=sys.stderr)
        return 2
    import disassembly
    objdump, program, isa = argv[1:4]
    held = sorted(Elf(program).resolvers(in_data=True)) if argv[4:] else []
    for start in held:
        print(f"ifuncs: error: resolver {start:x}: its slot lies in the program's own data, which holds no ifunc")
    if isa not in FORMERS:
        print(f"ifuncs: {isa}: no formers: a call through an ifunc's stub is one of code the scan did not read")
        return 1 if held else 0
    code = disassembly.Disassembly(objdump, program, isa, set())
    blind = 0
    for start, chosen in candidates(isa, program, code.code, code.holding).items():
        names = [(code.names(a) or [f"{a:#x}"])[0] for a in chosen]
        blind += not names
        print(f"ifuncs: {'error: ' if not names else ''}resolver {start:x} may choose "
              + (" ".join(names) if names else "no function that its formers find"))
    for line in code.problems:
        print(f"ifuncs: error: {line}")
    return 1 if code.problems or blind or held else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
