#!/usr/bin/env python3
"""Disassembles a program and reports, for each named kernel, every conditional branch or trap in its
machine code, every call or jump out of it, every jump or call through a register or table, and every
word the disassembler cannot read (code outside the kernel is not scanned).

    branch_scan.py <objdump> <program> <isa> [--sanitized] [--mattr <features>] [--kernels <kernel_set.txt>]
                   [--build <target> <flags> <compiler> <level> <mends>] [<function>...]

isa: a key of RULES. objdump: GNU objdump or llvm-objdump, or for wasm wabt's wasm-objdump.
--sanitized: the build checks itself at run time (x86), so a conditional jump that leads to a
sanitizer's report (the report call lies on the path it skips, or where it lands) is that check.
--mattr: the extensions beyond the target's own that llvm-objdump must read (+zbb for
-march=rv64gc_zbb: GNU objdump 2.40 reads each RISC-V function by the ISA that the last mapping symbol
before it names, which in a static program is the C library's rv64gc).
--kernels: what the build's kernel set lists (kernel_set.cmake): each kernel's name and function, and
the set's folder, whose findings.txt the scan reads for --build.
--build: the build's key in the set's findings.txt, whose rows for it are read now: the scan fails on a
finding that they do not list, and on a listed one that is not there any more; without it, on any
finding. run() gives each finding as a row of that table too, with "?" for its paths (witnesses.py).
function: a function to scan, by its own name; by default every kernel that --kernels lists.
One line per finding, naming the kernel and the instruction, beginning "branch_scan: error:" unless the
table lists it; one summary line per clean kernel.
"""
import os
import re
import subprocess
import sys
from collections import Counter

import tables
from symbols import functions, plain_name

USAGE = ("branch_scan.py <objdump> <program> <isa> [--sanitized] [--mattr <features>] [--kernels <kernel_set.txt>] "
         "[--build <target> <flags> <compiler> <level> <mends>] [<function>...]")

# What each rule finds, as the summary and finding lines name it.
BRANCH = "conditional branch"
TRAP = "conditional trap"
JUMP_THROUGH = "jump through a register or table"
CALL_THROUGH = "call through a register or table"
CALL = "call out of the kernel"
JUMP = "jump out of the kernel"  # only when it lands outside the kernel
RETURN = "return"  # not a finding: the body ends at the last one
REPEAT = "repeated string instruction"  # a loop in one instruction, as long as a count or a flag says
RULE_KINDS = (RETURN, JUMP_THROUGH, CALL_THROUGH, BRANCH, TRAP, REPEAT, CALL, JUMP)


def cond(mnemonics, codes):
    """Every mnemonic of a space-separated list with every condition suffix of another."""
    return [m + c for m in mnemonics.split() for c in codes.split()]


def words(text):
    return text.split()


# Each ISA's forms, as its objdumps print them (mnemonics after the spellings below are undone). A form
# is a mnemonic, or "mnemonic operands" where the operands decide: a regular expression that must match
# the start of the operands. Forms with operands are tried first, each rule in the order of RULE_KINDS,
# then bare mnemonics. Conditional moves and selects are in no rule: they are not branches.
X86_CC = "o no b ae e ne be a s ns p np l ge le g"  # one spelling per condition, as both objdumps print
ARM_CC = "eq ne cs cc mi pl vs vc hi ls ge lt gt le"  # as GNU objdump prints them, for AArch64 too
ARM_CC_BOTH = ARM_CC + " hs lo"  # and llvm-objdump's names for cs, cc
ARM_REG = r"(r\d|sb|sl|fp|ip|sp|lr)"  # a register, not an address
S390_CC = "o h nle l nhe lh ne e nlh he nl le nh no"  # masks 1 to 14, which neither prints as a number
S390_CMP = "h l e ne lh nl he nh le"  # the masks of compare and branch or trap, by GNU's and LLVM's names
PPC_CC = "lt le eq ge gt ne so ns"
PPC_TO = "lt le eq ge gt ne llt lle lge lgt"  # trap conditions; any other is printed as plain tw, td...
X86_STRING = r"(movs|stos|cmps|scas|lods|ins|outs)[bwlq]?( |$)"  # after a repeat prefix: movsb, stos...

RULES = {
    "x86": {
        BRANCH: ["j" + cc for cc in words(X86_CC)] + words("jcxz jecxz jrcxz loop loope loopne"),
        TRAP: ["into"],
        # llvm-objdump suffixes call, an indirect jmp and ret with q in 64-bit code and l in 32-bit code
        JUMP_THROUGH: [r"jmp \*", r"jmpq \*", r"jmpl \*"],
        CALL_THROUGH: [r"call \*", r"callq \*", r"calll \*"],
        CALL: ["call", "callq", "calll"],
        JUMP: ["jmp"],
        RETURN: ["ret", "retq", "retl"],
        # rep before movs, stos, lods, ins, outs; repz (GNU) or rep (LLVM) before cmps and scas; repnz
        # (GNU) or repne (LLVM) for the other prefix
        REPEAT: [f"{prefix} {X86_STRING}" for prefix in words("rep repz repnz repne")],
        # llvm-objdump prints the bnd prefix as repne; old g++ returns with rep ret. A prefix that a
        # rule names with what follows it (rep movsb) is not one to strip.
        "prefixes": words("bnd notrack repne repnz rep repz"),
        "suffixes": words(",pt ,pn"),
    },
    "aarch64": {
        BRANCH: cond("b.", ARM_CC_BOTH)
        + cond("bc.", ARM_CC)  # which llvm-objdump 14 cannot read
        + words("cbz cbnz tbz tbnz"),
        JUMP_THROUGH: words("br braa brab braaz brabz") + ["ret x"],
        CALL_THROUGH: words("blr blraa blrab blraaz blrabz"),
        CALL: ["bl"],
        JUMP: words("b b.al b.nv"),
        RETURN: words("ret retaa retab"),
    },
    # ARM and Thumb-2; in Thumb an it block predicates what follows, and objdump prints it suffixed alike
    "arm": {
        BRANCH: cond("b bl bx blx", ARM_CC_BOTH)
        + words("cbz cbnz")
        + [m + " pc," for m in cond("ldr mov add sub", ARM_CC_BOTH)]
        + [m + " .*pc}" for m in cond("pop ldm ldmib ldmda ldmdb", ARM_CC_BOTH) + cond("ldmia", ARM_CC)],
        TRAP: cond("svc", ARM_CC_BOTH),
        JUMP_THROUGH: ["bx", "mov pc,", "ldr pc,", "add pc,", "tbb", "tbh"],
        CALL_THROUGH: ["blx " + ARM_REG],
        CALL: words("bl blx"),
        JUMP: ["b"],
        RETURN: ["bx lr", "pop {.*pc}", "ldmia sp!, {.*pc}", "mov pc, lr", r"ldr pc, \[sp\], #4"],
        "suffixes": words(".n .w"),
    },
    # bgt, ble, bgtu and bleu print as blt and bge with their operands swapped; c.beqz and c.bnez as
    # beqz and bnez; call and tail as jal and j once linked, else as auipc and jalr
    "riscv": {
        BRANCH: words("beq bne blt bge bltu bgeu beqz bnez bltz bgez blez bgtz"),
        JUMP_THROUGH: ["jr"],
        CALL_THROUGH: ["jalr"],
        CALL: ["jal"],
        JUMP: ["j"],
        RETURN: ["ret"],
    },
    "s390x": {
        BRANCH: cond("j jg b bi", S390_CC)
        + [f"b{cc}r" for cc in words(S390_CC)]
        + cond("crj cgrj cij cgij clrj clgrj clij clgij crb cgrb cib cgib clrb clgrb clib clgib", S390_CMP)
        + words("brct brctg brcth bct bctr bctg bctgr")  # on count
        + words("brxh brxle brxhg brxlg bxh bxle bxhg bxleg"),  # on index
        TRAP: cond("crt cgrt cit cgit clrt clgrt clfit clgit clt clgt", S390_CMP)
        + words("lat lgat lfhat llgfat llgtat"),  # load and trap on zero
        JUMP_THROUGH: ["br", "b"],
        CALL_THROUGH: ["basr", "bas"],
        CALL: ["brasl", "bras"],
        JUMP: ["j", "jg"],
        RETURN: ["br %r14"],
    },
    "ppc": {
        BRANCH: [f"b{cc}{to}" for cc in words(PPC_CC) for to in ("", "l", "lr", "lrl", "ctr", "ctrl")]
        + [f"bd{z}{tf}{to}" for z in ("nz", "z") for tf in ("", "t", "f") for to in ("", "l", "lr", "lrl")]
        + words("bc bcl bclr bclrl bcctr bcctrl"),
        TRAP: cond("tw td", PPC_TO) + cond("tw td", " ".join(to + "i" for to in words(PPC_TO)))
        + words("tw td twi tdi"),
        JUMP_THROUGH: ["bctr"],
        CALL_THROUGH: ["bctrl", "blrl"],
        CALL: ["bl"],
        JUMP: ["b"],
        RETURN: ["blr"],
        "suffixes": ["+", "-"],  # branch prediction hints
    },
    "mips": {
        BRANCH: words("beq bne beqz bnez blez bgtz bltz bgez")
        + words("beql bnel beqzl bnezl blezl bgtzl bltzl bgezl")  # likely
        + words("bltzal bgezal bltzall bgezall")  # and link
        + words("bc1t bc1f bc1tl bc1fl bc1eqz bc1nez")  # on a floating-point condition
        + words("beqc bnec bltc bgec bltuc bgeuc beqzc bnezc blezc bgezc bgtzc bltzc bovc bnvc")  # R6
        + words("blezalc bgezalc bgtzalc bltzalc beqzalc bnezalc"),
        TRAP: words("teq tne tge tgeu tlt tltu teqi tnei tgei tgeiu tlti tltiu"),
        JUMP_THROUGH: words("jr jr.hb jrc"),
        CALL_THROUGH: words("jalr jalr.hb jalrc"),
        CALL: words("jal bal balc"),
        JUMP: words("j b bc"),
        RETURN: ["jr ra", r"jr \$ra", "jrc ra", r"jrc \$ra"],
        "delay slot": ["jr"],  # the instruction after it runs before the return
    },
    # wasm-objdump lists a function's code and nothing else; br stays inside the function
    "wasm": {
        BRANCH: words("br_if if br_table"),
        CALL_THROUGH: words("call_indirect return_call_indirect call_ref"),
        CALL: words("call return_call"),
        RETURN: words("return end"),
        "padding": False,
    },
}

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


class Function:
    def __init__(self, name, start):
        self.name = name
        self.start = start
        self.instructions = []
        self.cut_short = False  # wasm: the listing stops inside it
        self.next_address = start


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


WASM_HEADER = re.compile(r"([0-9a-f]+) func\[\d+\] <(.+)>:$")
WASM_LINE = re.compile(r" ([0-9a-f]+): ((?:[0-9a-f]{2} )*)\s*\| (.*)$")


def parse_wasm_objdump(lines):
    """Functions as `wasm-objdump -d` prints them; at code it cannot read it stops, mid-function."""
    functions = []
    depth = 0
    for line in lines:
        line = line.rstrip("\n")
        header = WASM_HEADER.match(line)
        if header:
            functions.append(Function(header.group(2), int(header.group(1), 16)))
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


class Rules:
    """One ISA's table, ready to name the rule of an instruction."""

    def __init__(self, table):
        self.table = table
        self.prefixes = table.get("prefixes", [])
        self.suffixes = table.get("suffixes", [])
        self.padding = table.get("padding", True)
        self.delay_slot = table.get("delay slot", [])
        self.with_operands = []
        self.bare = {}
        for kind in RULE_KINDS:
            for form in table.get(kind, []):
                mnemonic, _, operands = form.partition(" ")
                if operands:
                    self.with_operands.append((kind, form, mnemonic, re.compile(operands)))
                else:
                    self.bare.setdefault(mnemonic, (kind, form))

    def spelled(self, instruction):
        """The instruction without prefixes, and its mnemonic without hints and widths."""
        mnemonic, operands = instruction.mnemonic, instruction.operands
        while mnemonic in self.prefixes and operands and self.rule(mnemonic, operands)[0] is None:
            mnemonic, _, operands = operands.partition(" ")
            instruction = Instruction(instruction.address, mnemonic, operands)
        base = mnemonic
        for suffix in self.suffixes:
            if base.endswith(suffix) and len(base) > len(suffix):
                base = base[: -len(suffix)]
                break
        return instruction, base

    def rule(self, base, operands):
        """The kind and form of the first rule that names the instruction, or (None, None)."""
        for kind, form, mnemonic, pattern in self.with_operands:
            if mnemonic == base and pattern.match(operands):
                return kind, form
        return self.bare.get(base, (None, None))


def unreadable(mnemonic):
    return mnemonic.startswith(".") or mnemonic in UNREADABLE


def target(operands):
    """Where a branch goes: its address, and the symbol objdump names there if it names one."""
    named = re.search(r"(?:0x)?([0-9a-f]+) <([^>]*)>", operands)
    if named:
        return int(named.group(1), 16), re.sub(r"\+0x[0-9a-f]+$", "", named.group(2))
    bare = re.search(r"0x([0-9a-f]+)", operands)
    return (int(bare.group(1), 16), None) if bare else (None, None)


def link_register(call):
    """The register that a call to an outlined piece links, where it names one (RISC-V's jal t0,
    <piece>, which the piece returns through with jr t0); None where the piece returns as a function."""
    operands = call.operands.split(",")
    return operands[0] if len(operands) > 1 and call.mnemonic in ("jal", "jalr") else None


def report_call(operands):
    return re.search(r"<_*(ubsan_handle|asan_report)_", operands) is not None


class Scan:
    """expect: the findings known in this build, "<kernel>:<instruction>" each, as `listed_in` lists
    them; key: the build's key, for the rows it prints, or None for none."""

    def __init__(self, isa, sanitized, expect, key=None, listed_in=tables.FINDINGS_NAME):
        self.rules = Rules(RULES[isa])
        self.sanitized = sanitized
        self.known = Counter(expect)
        self.key = key
        self.listed_in = listed_in
        self.failures = 0
        self.forms_seen = set()  # (kind, form), for the test that every form is shown somewhere
        self.rows = []  # each finding as a row of the table, "?" for its paths (with a key)

    def classify(self, instruction):
        instruction, base = self.rules.spelled(instruction)
        kind, form = self.rules.rule(base, instruction.operands)
        if kind:
            self.forms_seen.add((kind, form))
        return instruction, kind

    def classified(self, function):
        """The instructions up to the last return (and its delay slot), each with the kind of its rule;
        after the last return only padding and data."""
        code = [self.classify(i) for i in function.instructions]
        if not self.rules.padding:
            return code
        last = max((n for n, (_, kind) in enumerate(code) if kind == RETURN), default=len(code) - 1)
        if code and code[last][1] == RETURN and code[last][0].mnemonic in self.rules.delay_slot:
            last += 1
        return code[: last + 1]

    def leaves(self, function, instruction):
        address, symbol = target(instruction.operands)
        if symbol is not None and not symbol.startswith("$"):
            return symbol != function.name
        if address is None:
            return False
        return not function.start <= address <= function.instructions[-1].address

    def leads_to_report(self, code, n):
        """Whether a sanitizer report is called on the path the jump at n skips, or where it lands."""
        landing, _ = target(code[n][0].operands)
        if landing is None:
            return False
        for i, kind in code[n + 1:]:
            if i.address >= landing:
                break
            if kind in (CALL, CALL_THROUGH) and report_call(i.operands):
                return True
        after = [(i, kind) for i, kind in code if i.address >= landing]
        for i, kind in after:
            if kind in (JUMP, JUMP_THROUGH, RETURN):
                break
            if kind in (CALL, CALL_THROUGH):
                return report_call(i.operands)
        return False

    def finding(self, kernel, what, instruction):
        key = f"{kernel}:{instruction.mnemonic}"
        line = f"{kernel}: {what} at {instruction.address:x}: {instruction.mnemonic} {instruction.operands}".rstrip()
        if self.known[key] > 0:
            self.known[key] -= 1
            print(f"branch_scan: {line} (listed in {self.listed_in})")
        else:
            print(f"branch_scan: error: {line}")
            self.failures += 1
        if self.key:
            self.rows.append(tables.Finding(*self.key, "body", kernel, instruction.mnemonic, tables.UNKNOWN))

    def kernel(self, kernel, function, outlined):
        """Scans a kernel's body, and each piece of it that the compiler moved out of it (outlined), where
        the body jumps or calls to it, as the kernel's own code."""
        pieces, read = [(function, None)], [plain_name(function.name)]
        checks, found, listing = 0, False, []
        while pieces:
            piece, link = pieces.pop(0)
            code = self.classified(piece)
            listing += [i.mnemonic for i, _ in code]
            for n, (instruction, kind) in enumerate(code):
                what = kind
                _, symbol = target(instruction.operands)
                if unreadable(instruction.mnemonic):
                    what = "code the disassembler cannot read"
                elif kind in (JUMP, CALL) and symbol in outlined:
                    if symbol not in read:
                        read.append(symbol)
                        pieces.append((outlined[symbol], link_register(instruction)))
                    continue
                elif kind == JUMP_THROUGH and link and instruction.operands == link:
                    continue  # the outlined piece's return, through the register its call linked
                elif kind == BRANCH and self.sanitized and self.leads_to_report(code, n):
                    checks += 1
                    continue
                elif kind in (CALL, CALL_THROUGH) and self.sanitized and report_call(instruction.operands):
                    continue
                elif kind == JUMP and not self.leaves(piece, instruction):
                    continue
                elif kind in (None, RETURN):
                    continue
                self.finding(kernel, what, instruction)
                found = True
        if not found:
            sanitizer = "" if checks == 0 else " (1 sanitizer check)" if checks == 1 else f" ({checks} sanitizer checks)"
            moved = f" (with {', '.join(read[1:])}, moved out of it)" if read[1:] else ""
            print(f"branch_scan: {kernel}: no conditional branch in {len(listing)} instructions{sanitizer}{moved}:"
                  + "".join(" " + m for m in listing))

    def program(self, functions, kernels):
        """Scans each kernel, {name: function}, in the program's functions."""
        outlined = {plain_name(f.name): f for f in functions if OUTLINED.fullmatch(plain_name(f.name))}
        for kernel, symbol in kernels.items():
            mine = [f for f in functions if plain_name(f.name) == symbol]
            if not mine:
                print(f"branch_scan: error: {kernel}: no machine code in the program")
                self.failures += 1
            for function in mine:
                self.kernel(kernel, function, outlined)
        for key, count in sorted(self.known.items()):
            kernel, _, instruction = key.partition(":")
            for _ in range(count):
                print(f"branch_scan: error: {kernel}: {self.listed_in} lists {instruction}, which is not in its "
                      "machine code any more")
                self.failures += 1


def parse(isa, lines):
    return parse_wasm_objdump(lines) if isa == "wasm" else parse_objdump(lines)


def main(argv):
    return run(argv)[0]


def run(argv):
    """The scan, as main runs it: its status, and with --build each finding as a row of the table."""
    if len(argv) < 4:
        print("usage: " + USAGE, file=sys.stderr)
        return 2, []
    objdump, program, isa = argv[1:4]
    args = argv[4:]
    sanitized, mattr, key, expect, kernel_set = False, [], None, [], tables.KernelSet(tables.CHECKER_SET, {})
    while args[:1] in (["--sanitized"], ["--mattr"], ["--kernels"], ["--build"]):
        if args[0] == "--sanitized":
            sanitized, args = True, args[1:]
        elif args[0] == "--mattr":
            mattr, args = [f"--mattr={args[1]}"], args[2:]
        elif args[0] == "--kernels":
            kernel_set, args = tables.kernel_set(args[1]), args[2:]
        else:
            key = tables.Key(*args[1:1 + len(tables.Key._fields)])
            expect, _ = tables.expected(key, kernel_set)
            args = args[1 + len(key):]
    if isa not in RULES:
        print(f"branch_scan: error: no rules for ISA {isa}")
        return 2, []
    kernels = {function: function for function in args} or kernel_set.kernels
    scan = Scan(isa, sanitized, expect, key)
    lines = []
    for command in listings(objdump, program, isa, kernels, mattr):
        listing = subprocess.run(command, stdout=subprocess.PIPE, text=True, env=dict(os.environ, LC_ALL="C"))
        lines += listing.stdout.splitlines() + [""]
        if listing.returncode != 0:
            print(f"branch_scan: error: {' '.join(command)} stopped with status {listing.returncode}")
            scan.failures += 1
    scan.program(parse(isa, lines), kernels)
    return 1 if scan.failures else 0, scan.rows


def listings(objdump, program, isa, kernels, options=()):
    """The commands that list the code of the kernels, {name: function}: each kernel's bytes alone, which is far quicker than a
    whole static program, as the symbol table bounds them; the whole program where it does not."""
    if isa == "wasm":
        return [[objdump, "-d", program]]
    disassemble = [objdump, "-d", "-z", "-C", "--no-show-raw-insn", *options]
    table = functions(objdump, program, isa)
    symbols = set(kernels.values())
    ranges = {r for name in table if name in symbols or OUTLINED.fullmatch(name) for r in table[name]}
    if not table or any(size == 0 for _, size in ranges):
        return [disassemble + [program]]
    return [disassemble + [f"--start-address={start:#x}", f"--stop-address={start + size:#x}", program]
            for start, size in sorted(ranges)]


if __name__ == "__main__":
    sys.exit(main(sys.argv))
