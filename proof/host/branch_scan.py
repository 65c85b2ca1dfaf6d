#!/usr/bin/env python3
"""Disassembles a program and reports, for each of its bodies, every conditional branch or trap in its
machine code, every call or jump out of it, every jump or call through a register or table, and every
word the disassembler cannot read (code outside the body is not scanned).

    branch_scan.py <objdump> <program> <isa> [--sanitized] [--mattr <features>]
                   [--build <target> <flags> <compiler> <level> <mends>] [--branching <kernel>]
                   [--runner <command>... --] [<kernel>...]

The program (kernel_code) lists its bodies with --list, run under --runner where it does not run here
(qemu-user, wine, Node.js): each by the address that its function pointer holds, which the symbol table
gives the function of (bodies.py); a WebAssembly program's pointer is an index into its table.
isa: a key of RULES. objdump: GNU objdump or llvm-objdump, or for wasm wabt's wasm-objdump.
--sanitized: the build checks itself at run time (x86), so a conditional jump that leads to a
sanitizer's report (the report call lies on the path it skips, or where it lands) is that check.
--mattr: the extensions beyond the target's own that llvm-objdump must read (+zbb for
-march=rv64gc_zbb: GNU objdump 2.40 reads each RISC-V function by the ISA that the last mapping symbol
before it names, which in a static program is the C library's rv64gc).
--build: the build's key, for the rows of what the scan finds: of each body in which it finds anything,
one row of kind "branches" naming each mnemonic it finds, with how often (tables.py).
--branching: the kernel of a fixture with an if, in which the scan must find a branch, else it is blind
and fails; it makes no row.
kernel: the kernels to scan, as the listing names them; by default every one it lists.
One line per finding, naming the kernel and the instruction; one summary line per clean body; each row
"branch_scan: row: ..."; each failure of the scan itself "branch_scan: error: ...".
"""
import os
import re
import subprocess
import sys
from pathlib import Path

import bodies
import tables
import wasm_probes
from bodies import plain_name

USAGE = ("branch_scan.py <objdump> <program> <isa> [--sanitized] [--mattr <features>] "
         "[--build <target> <flags> <compiler> <level> <mends>] [--branching <kernel>] [--runner <command>... --] "
         "[<kernel>...]")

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
    def __init__(self, name, start, index=None):
        self.name = name
        self.start = start
        self.index = index  # wasm: the function's number in the module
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
    """The scan of one ISA's code: what it finds in each kernel, and the forms of its rules it saw."""

    def __init__(self, isa, sanitized):
        self.rules = Rules(RULES[isa])
        self.sanitized = sanitized
        self.forms_seen = set()  # (kind, form), for the test that every form is shown somewhere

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

    def kernel(self, kernel, function, outlined):
        """Scans a kernel's body, and each piece of it that the compiler moved out of it (outlined), where
        the body jumps or calls to it, as the kernel's own code: the mnemonic of each finding, in order."""
        pieces, read = [(function, None)], [plain_name(function.name)]
        checks, found, listing = 0, [], []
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
                print(f"branch_scan: {kernel}: {what} at {instruction.address:x}: {instruction.mnemonic} "
                      f"{instruction.operands}".rstrip())
                found.append(instruction.mnemonic)
        if not found:
            sanitizer = "" if checks == 0 else " (1 sanitizer check)" if checks == 1 else f" ({checks} sanitizer checks)"
            moved = f" (with {', '.join(read[1:])}, moved out of it)" if read[1:] else ""
            print(f"branch_scan: {kernel}: no conditional branch in {len(listing)} instructions{sanitizer}{moved}:"
                  + "".join(" " + m for m in listing))
        return found

    def program(self, functions, kernels):
        """Scans each kernel, {name: its function}, with the pieces moved out of the program's functions:
        {name: the mnemonics of its findings}."""
        outlined = {plain_name(f.name): f for f in functions if OUTLINED.fullmatch(plain_name(f.name))}
        return {kernel: self.kernel(kernel, function, outlined) for kernel, function in kernels.items()}


def parse(isa, lines):
    return parse_wasm_objdump(lines) if isa == "wasm" else parse_objdump(lines)


def main(argv):
    return run(argv)[0]


def run(argv, listed=None):
    """The scan, as main runs it: its status (0 where it could read every body), and with --build the
    rows of what it found. listed: the program's listing, where the caller has read it already."""
    if len(argv) < 4:
        print("usage: " + USAGE, file=sys.stderr)
        return 2, []
    objdump, program, isa = argv[1:4]
    args = argv[4:]
    sanitized, mattr, key, branching, runner = False, [], None, set(), []
    while args[:1] in (["--sanitized"], ["--mattr"], ["--build"], ["--branching"], ["--runner"]):
        if args[0] == "--sanitized":
            sanitized, args = True, args[1:]
        elif args[0] == "--mattr":
            mattr, args = [f"--mattr={args[1]}"], args[2:]
        elif args[0] == "--branching":
            branching.add(args[1])
            args = args[2:]
        elif args[0] == "--runner":
            end = args.index("--") if "--" in args else len(args)
            runner, args = args[1:end], args[end + 1:]
        else:
            key = tables.Key(*args[1:1 + len(tables.Key._fields)])
            args = args[1 + len(key):]
    if isa not in RULES:
        print(f"branch_scan: error: no rules for ISA {isa}")
        return 2, []
    if listed is None:
        listed, problem = bodies.run_listing([*runner, program], isa)
        if listed is None:
            print(f"branch_scan: error: {problem}")
            return 1, []
    named = {body.kernel: body.address for body in listed.bodies if body.code == "body"}
    failures = 0
    for kernel in args:
        if kernel not in named:
            print(f"branch_scan: error: {kernel}: not a body that {os.path.basename(program)} lists")
            failures += 1
    chosen = {kernel: named[kernel] for kernel in args if kernel in named} or named
    functions, problems, locate = disassembled(objdump, program, isa, chosen.values(), mattr)
    kernels = {}
    for kernel, address in chosen.items():
        function = locate(address)
        if function is None:
            problems.append(f"{kernel}: no machine code at {address:#x}, where the program's pointer to it points")
        else:
            kernels[kernel] = function
    for line in problems:
        print(f"branch_scan: error: {line}")
    found = Scan(isa, sanitized).program(functions, kernels)
    rows = []
    for kernel, mnemonics in found.items():
        if kernel in branching:
            if not mnemonics:
                print(f"branch_scan: error: {kernel}: no branch found in an if: the scan is blind")
                failures += 1
        elif mnemonics and key:
            rows.append(tables.Row(*key, "body", kernel, "branches", tables.branches(mnemonics)))
    for row in rows:
        print(f"branch_scan: row: {row}")
    return 1 if failures or problems else 0, rows


def disassembled(objdump, program, isa, addresses, options=()):
    """The functions of the program at the addresses, and the pieces moved out of them, disassembled:
    each body's bytes alone, which is far quicker than a whole static program, as the symbol table bounds
    them; what went wrong; and what finds the function at an address. A WebAssembly module is listed
    whole, and a pointer into its table finds the function that the table holds there."""
    if isa == "wasm":
        commands = [[objdump, "-d", program]]
        table = wasm_probes.table(Path(program).read_bytes())
    else:
        disassemble = [objdump, "-d", "-z", "-C", "--no-show-raw-insn", *options]
        symbols = bodies.functions(objdump, program, isa)
        wanted = {f for f in symbols if f.start in addresses or OUTLINED.fullmatch(plain_name(f.name))}
        commands = [disassemble + [f"--start-address={f.start:#x}", f"--stop-address={f.start + f.size:#x}", program]
                    for f in sorted(wanted, key=lambda f: f.start) if f.size > 0]
    lines, problems = [], []
    for command in commands:
        listing = subprocess.run(command, stdout=subprocess.PIPE, text=True, env=dict(os.environ, LC_ALL="C"))
        lines += listing.stdout.splitlines() + [""]
        if listing.returncode != 0:
            problems.append(f"{' '.join(command)} stopped with status {listing.returncode}")
    functions = parse(isa, lines)
    if isa == "wasm":
        by_index = {f.index: f for f in functions}
        return functions, problems, lambda address: by_index.get(table.get(address))
    by_start = {f.start: f for f in functions}
    return functions, problems, by_start.get


if __name__ == "__main__":
    sys.exit(main(sys.argv))
