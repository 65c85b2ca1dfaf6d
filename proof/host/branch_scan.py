#!/usr/bin/env python3
"""Disassembles a program and reports, for each of its bodies, every conditional branch or trap in its
machine code, every call or jump out of it, every jump through a register or table, and every word the
disassembler cannot read (code outside the body is not scanned for these); and, in its bodies and loops
alike, wherever the code goes: every instruction whose time depends on its operands, on every core or
on the cores that variable_time.txt names, and every call of a routine of the runtime whose time does;
every access that no witness sees (a prefetch, a cache operation, a gather or scatter, s390x's
storage-to-storage instructions); every load, store or multiply that a condition runs or skips (ARM's
ldrne); and every call of code that the scan does not read (a system call, a call through a register,
a function outside the program).

    branch_scan.py <objdump> <program> <isa> [--sanitized] [--mattr <features>]
                   [--build <target> <flags> <compiler> <level> <mends>] [--branching <kernel>]
                   [--dividing <kernel>] [--calling <kernel>] [--following <kernel>] [--predicating <kernel>]
                   [--prefetching <kernel>] [--ran <file>] [--runner <command>... --] [<kernel>...]

The program (kernel_code, kernel_loops) lists its bodies with --list, run under --runner where it does
not run here (qemu-user, wine, Node.js): each by the address that its function pointer holds, which the
symbol table gives the function of (disassembly.py), with its code: body, the kernel out of line, or inlined,
the loop it is inlined into; a WebAssembly program's pointer is an index into its table. In a body the
scan names both kinds of finding; in a loop, which branches by nature, those of variable time alone.
isa: a key of isa_rules.RULES, each ISA's table of forms. objdump: GNU objdump or llvm-objdump, or for wasm wabt's wasm-objdump.
--sanitized: the build checks itself at run time (x86), so a conditional jump that leads to a
sanitizer's report (the report call lies on the path it skips, or where it lands) is that check.
--mattr: the extensions beyond the target's own that llvm-objdump must read (+zbb for
-march=rv64gc_zbb: GNU objdump 2.40 reads each RISC-V function by the ISA that the last mapping symbol
before it names, which in a static program is the C library's rv64gc).
--build: the build's key, for the rows of what the scan finds (tables.py): of each body in which it
finds a branch, one row of kind "branches" naming each mnemonic it finds, with how often; of each body
or loop in which it finds something of variable time, one row of kind "vartime", of its code, naming
each alike: "idivl", "__aeabi_uidiv*2", "divl@helper" for one in a function that the code calls; and
rows of kinds "cores", "access", "predicated", "unread" and "unreached" of the other kinds, alike.
--branching: the kernel of a fixture with an if, in which the scan must find a branch where it is a
body, else it is blind and fails. --dividing: the kernel of a fixture that divides by its argument, in
which the scan must find something of variable time, body or loop, else it is blind and fails.
--calling: the kernel of a fixture that calls a function that divides, at every call, in which the scan
must find something of variable time (or, where no witness saw where a call through a register went,
a call of code it did not read), and nothing in code no call reached, body or loop. --following: the
same, of a fixture that calls such a function through a pointer. --predicating: the kernel of a
fixture that loads or not by its argument, in whose body the scan must find a branch or a predicated
load. --prefetching: the kernel of a fixture that prefetches at its argument's address, in which the
scan must find an unwatched access, body or loop, where the program lists it. No fixture makes a row.
--ran: the code that the path witness saw the calls run (its --ran file). What the scan finds in a
function that the code calls, at an instruction that no call ran (in WebAssembly: in a function in which
no call passed a probe), is named as "in code no call reached" (rows of kind "unreached"), whatever it
is, and so is a function outside the program that only such code calls; what it finds in a body's or a
loop's own code is named by its kind, ran or not: a pass of 32 bits tries a choice of its values, and
the arm that none of them takes may run at another. Without --ran all code counts as run. A call or
a jump through a register out of a function goes where the file says the calls went from its block:
the scan reads each function entered there as it reads one called by name; where a call went outside
the program's code, or (a call) nowhere that the file says, it is a call of code the scan did not read.
In WebAssembly a call_indirect goes to each function that the file says a call went on to from its own.
kernel: the kernels to scan, as the listing names them; by default every one it lists.

Of variable time are the instructions of the ISA's lines of variable_time.txt, by mnemonic once their
spelling is undone as for branches (an ARM condition too: sdivne is sdiv), and the calls and jumps, a
conditional one too, to a routine of its call lines, by the name that objdump or the symbol table gives
the target (leading underscores and "@plt" aside: a PE symbol has one underscore more). The scan reads
on into each function that a body, a loop or a piece of either calls or jumps to, where the symbol table
holds it (disassembled as the body is; one it does not hold, a shared library's through the PLT, is
named in a line of its own and not read), and each that it calls, each once, for what is of variable
time alone; what it finds there is named "<mnemonic>@<function>", the function's name bare (no parameters,
template arguments or return type). A routine of the table is a finding itself, and not read into; a
sanitizer's report, which runs only where a check fails, is not read either. A piece that LLVM's
outliner moved out of functions is read as theirs, and what it holds is named bare.

Of each function, body, loop, piece or callee, the scan reads every instruction that runs from its
entry, wherever the compiler laid the blocks out (a cold path past the last return, a loop's body), for
both kinds of finding: it falls through, follows each branch and each jump that stays inside the
function, and ends a path at a return, a jump through a register or table, or a jump out of it. A call
returns, so what follows it runs, but data there (a call that does not return, then a literal pool)
ends the path, and is no finding. On MIPS the instruction after a jump or return, its delay slot, runs
too. What nothing reaches (padding, literal pools and other data, code of nothing) is not read. A wasm
function's listing is structured, and read whole.

One line per finding, naming the kernel and the instruction, and "in <function>" where it lies in a
called one; one summary line per clean body, or loop; each row "branch_scan: row: ..."; each failure of
the scan itself "branch_scan: error: ...".
"""
import bisect
import functools
import os
import re
import sys
from pathlib import Path
from typing import NamedTuple

import bodies
import ifuncs
import tables
from isa_rules import (ACCESS, BRANCH, CALL, CALL_THROUGH, JUMP, JUMP_THROUGH, PREDICATED, RETURN, RULE_KINDS,
                       RULES, SYSCALL)
from disassembly import OUTLINED, Disassembly, Instruction, Listed, plain_name, target, unreadable

USAGE = ("branch_scan.py <objdump> <program> <isa> [--sanitized] [--mattr <features>] "
         "[--build <target> <flags> <compiler> <level> <mends>] [--branching <kernel>] [--dividing <kernel>] "
         "[--calling <kernel>] "
         "[--following <kernel>] [--predicating <kernel>] [--prefetching <kernel>] [--ran <file>] "
         "[--runner <command>... --] [<kernel>...]")

# A call whose code the scan did not read: through a register that it cannot resolve, or to a function
# that the program does not hold; a system call is named so too
UNREAD = "call of code the scan did not read"
# What the table of variable time (variable_time.txt) names, as the finding lines and the test name it
VARIABLE_TIME = "variable-time instruction"
ON_CORES = "variable time on"  # an instruction of variable time on the cores its line names alone
ROUTINE = "call"  # the table's key of a routine's line, on every ISA
# Any of the others, in a called function's code that the witness saw no call run
UNREACHED = "in code no call reached"
# The kind of row of each kind of finding besides branches (tables.py)
ROW_KINDS = {VARIABLE_TIME: "vartime", ACCESS: "access", PREDICATED: "predicated", UNREAD: "unread",
             ON_CORES: "cores", UNREACHED: "unreached"}
def behind_call(what, followed):
    """A divide behind a call that every call runs: of variable time, else (where no witness saw where a
    call through a register went) an unread call; never in code no call reached."""
    return (what.timed or not followed and what.marks.get(UNREAD)) and UNREACHED not in what.marks


# Each fixture option: the codes in which the scan must find something in its kernel, what (of a Found,
# and whether the witness saw where the calls went: then the scan must have followed them), and the
# line's words where it finds nothing, for then it is blind
FIXTURE_CHECKS = {
    "--branching": (("body",), lambda what, _: what.branches, "no branch found in an if"),
    "--dividing": (("body", "inlined"), lambda what, _: what.timed, f"no {VARIABLE_TIME} found in a division"),
    "--calling": (("body", "inlined"), behind_call, f"no {VARIABLE_TIME} found in a called division that every call "
                  "runs, or it found code no call reached"),
    "--following": (("body", "inlined"), behind_call, f"no {VARIABLE_TIME} found behind a call through a pointer "
                    "(nor, where no witness saw where it went, a call of code it did not read), or it found code no "
                    "call reached"),
    "--predicating": (("body",), lambda what, _: what.branches or what.marks.get(PREDICATED),
                      "no branch nor predicated instruction found in a load that the argument makes or not"),
    "--prefetching": (("body", "inlined"), lambda what, _: what.marks.get(ACCESS),
                      "no unwatched access found in a prefetch"),
}
TABLE = Path(__file__).resolve().parent / "variable_time.txt"
# The names that linkers give the code they put between a call and a function out of its reach or of
# another instruction set: lld's __ARMv7ABSLongThunk_<f>, __Thumbv7PILongThunk_<f>, __AArch64AbsLongThunk_<f>,
# __long_branch_<f>; GNU ld's __<f>_veneer
THUNK = re.compile(r"__(?:[A-Za-z0-9]+(?:ABS|PI|Abs)?LongThunk|long_branch|LA25Thunk)_(.+)|__(.+)_veneer")


class Rules:
    """One ISA's table, ready to name the rule of an instruction, and its forms of variable time (timed:
    {mnemonic: why}; on_cores: {mnemonic: (cores, why)})."""

    def __init__(self, table, timed, on_cores=None):
        self.table = table
        self.on_cores = on_cores or {}
        self.predicated = set(table.get(PREDICATED, []))
        self.prefixes = table.get("prefixes", [])
        self.suffixes = table.get("suffixes", [])
        self.padding = table.get("padding", True)
        self.delay_slot = table.get("delay slot", False)
        self.compact = set(table.get("compact", []))
        self.conditions = table.get("conditions", [])
        self.timed = timed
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
        instruction.base = base
        return instruction, base

    def delayed(self, instruction, kind):
        """Whether the instruction after a branch, jump, call or return runs with it: MIPS's delay slot."""
        return (self.delay_slot and kind in (BRANCH, JUMP, CALL, JUMP_THROUGH, CALL_THROUGH, RETURN)
                and instruction.base not in self.compact)

    def unconditional(self, base, forms):
        """The form of forms that names a mnemonic, its condition aside where it has one (ARM's sdivne,
        vdivne.f64), and whether it had one; (None, False) where none does."""
        if base in forms:
            return base, False
        head, dot, tail = base.partition(".")
        for condition in self.conditions:
            if head.endswith(condition) and head[: -len(condition)] + dot + tail in forms:
                return head[: -len(condition)] + dot + tail, True
        return None, False

    def variable_time(self, base):
        """The form of variable time that names a mnemonic, or None."""
        return self.unconditional(base, self.timed)[0]

    def variable_on_cores(self, base):
        """The form of variable time on named cores that names a mnemonic, or None."""
        return self.unconditional(base, self.on_cores)[0]

    def predicated_form(self, base):
        """The form of PREDICATED that a mnemonic with a condition is (ldrne: ldr), or None."""
        form, conditional = self.unconditional(base, self.predicated)
        return form if conditional else None

    def rule(self, base, operands):
        """The kind and form of the first rule that names the instruction, or (None, None)."""
        for kind, form, mnemonic, pattern in self.with_operands:
            if mnemonic == base and pattern.match(operands):
                return kind, form
        return self.bare.get(base, (None, None))


def data_after(code, n):
    """Whether the classified code from n on is data, past any padding that aligns it (nop, nopw, and
    Thumb's mov r8, r8, as llvm-objdump spells that nop)."""
    while n < len(code) and (code[n][0].base.startswith("nop") or code[n][0].mnemonic == "mov"
                             and code[n][0].operands == "r8, r8"):
        n += 1
    return n < len(code) and unreadable(code[n][0].mnemonic)


def link_register(call):
    """The register that a call to an outlined piece links, where it names one (RISC-V's jal t0,
    <piece>, which the piece returns through with jr t0); None where the piece returns as a function."""
    operands = call.operands.split(",")
    return operands[0] if len(operands) > 1 and call.mnemonic in ("jal", "jalr") else None


def report_call(operands):
    return re.search(r"<_*(ubsan_handle|asan_report)_", operands) is not None


class VariableTime(NamedTuple):
    """The table of variable time: each ISA's forms, {isa: {mnemonic: why}}, the routines, {name without
    its leading underscores: (name, why)}, and each ISA's forms of variable time on named cores alone,
    {isa: {mnemonic: (cores, why)}}."""
    forms: dict
    routines: dict
    on_cores: dict

    def routine(self, names):
        """The routine of the table that one of a function's names names ("@plt" and leading underscores
        aside, and a linker's thunk or veneer named for it: __ARMv7ABSLongThunk___aeabi_uidiv), or None."""
        for name in filter(None, names):
            name = name.split("@")[0]
            if thunk := THUNK.fullmatch(name):
                name = thunk.group(1) or thunk.group(2)
            known = self.routines.get(name.lstrip("_"))
            if known:
                return known[0]
        return None


@functools.cache
def variable_time(path=TABLE):
    """variable_time.txt, read: "<isa> <mnemonic> <why>", "<isa> <mnemonic> [<cores>] <why>" and "call
    <routine> <why>", one a line; a line that breaks its rules stops the scan with one line naming it."""
    forms, routines, on_cores = {isa: {} for isa in RULES}, {}, {isa: {} for isa in RULES}
    for number, line in enumerate(Path(path).read_text().splitlines(), 1):
        fields = line.split(None, 2)
        if not fields or fields[0].startswith("#"):
            continue
        where = f"branch_scan: error: {Path(path).name}:{number}: {line.strip()}"
        if len(fields) < 3:
            sys.exit(f"{where}: a line is <isa> <mnemonic> <why>, or {ROUTINE} <routine> <why>")
        key, form, why = fields
        if key != ROUTINE and key not in forms:
            sys.exit(f"{where}: {key} is no ISA of RULES ({' '.join(RULES)}), nor {ROUTINE}")
        cores = None
        if why.startswith("["):
            cores, _, why = why[1:].partition("]")
            why = why.strip()
            if key == ROUTINE or not cores.strip() or not why:
                sys.exit(f"{where}: the cores of a form, in brackets, come before its why; a routine has none")
        known = routines if key == ROUTINE else on_cores[key] if cores else forms[key]
        name = form.lstrip("_") if key == ROUTINE else form
        if name in known or key != ROUTINE and name in forms[key].keys() | on_cores[key].keys():
            sys.exit(f"{where}: a form is listed once")
        known[name] = (form, why) if key == ROUTINE else (cores, why) if cores else why
    return VariableTime(forms, routines, on_cores)


def piece_name(symbol):
    """A function's name as a row and a summary name what the scan finds in it: without its return type,
    template arguments and parameters, so without spaces and commas ("divl@helper", "map_row")."""
    bare, depth = "", 0
    for c in plain_name(symbol) if symbol.startswith("_Z") else symbol.replace("(anonymous namespace)::", ""):
        depth += (c == "<") - (c == ">" and depth > 0)
        bare += c if depth == 0 and c != ">" else ""
    return (bare.split("(")[0].split() or ["?"])[-1].replace(",", "")


class Ran:
    """The code that the path witness saw the calls run (its --ran file): blocks by address, or
    WebAssembly functions by number; and where the calls went from one block to another."""

    def __init__(self, path=None, lines=None):
        self.starts, self.ends, self.functions, self.went, self.went_functions = [], [], set(), {}, {}
        blocks = []
        for n, line in enumerate(Path(path).read_text().splitlines() if lines is None else lines, 1):
            words = line.split()
            try:
                if len(words) == 3 and words[0] == "code":
                    blocks.append((int(words[1], 16), int(words[2], 16)))
                elif len(words) == 4 and words[0] == "went":
                    start, end, to = (int(word, 16) for word in words[1:])
                    self.went.setdefault(end, []).append((start, to))
                elif len(words) == 2 and words[0] == "function" and words[1].isdigit():
                    self.functions.add(int(words[1]))
                elif len(words) == 3 and words[0] == "went" and words[1].isdigit() and words[2].isdigit():
                    self.went_functions.setdefault(int(words[1]), set()).add(int(words[2]))
                else:
                    raise ValueError
            except ValueError:
                raise ValueError(f"{path}:{n}: neither \"code <start> <end>\", \"went <start> <end> <to>\", "
                                 f"\"function <number>\" nor \"went <number> <number>\": {line}") from None
        self.went_ends = sorted(self.went)
        self.went_at = {}  # where the calls went from each block, by its start
        for end, ways in self.went.items():
            for start, to in ways:
                self.went_at.setdefault(start, set()).add(to)
        for start, end in sorted(blocks):  # merged where they overlap or touch
            if self.ends and start <= self.ends[-1]:
                self.ends[-1] = max(self.ends[-1], end)
            else:
                self.starts.append(start)
                self.ends.append(end)

    def holds(self, function, instruction):
        if function.index is not None:
            return function.index in self.functions
        at = bisect.bisect_right(self.starts, instruction.address) - 1
        return at >= 0 and instruction.address < self.ends[at]

    def went_from(self, instruction, slot=None):
        """Where the calls went from the blocks that end with the instruction (a block ends at its call
        or jump, or after its delay slot: within 16 bytes, an x86 instruction's most), in the order of
        their addresses; and from a block of its delay slot alone (slot: its address), where qemu ends a
        block at the branch because the slot lies on the next page."""
        at, to = bisect.bisect_right(self.went_ends, instruction.address), set()
        while at < len(self.went_ends) and self.went_ends[at] <= instruction.address + 16:
            to.update(t for start, t in self.went[self.went_ends[at]] if start <= instruction.address or start == slot)
            at += 1
        return sorted(to)


class Found(NamedTuple):
    """What the scan finds in one body or loop, in the order of the code: the mnemonic of each branch
    finding (of a body alone), and of each other kind of finding (marks: {kind: [name]}, the kinds of
    ROW_KINDS) the name of each: its mnemonic, routine or function, with "@<piece>" after one found in a
    function that the code calls."""
    branches: list
    marks: dict

    @property
    def timed(self):
        return self.marks.get(VARIABLE_TIME, [])


def outlined_at(outlined, instruction):
    """The piece moved out of functions (outlined: {start: piece}) that a call or jump goes to, or None:
    by its address, for each translation unit has pieces of its own, of one name (OUTLINED_FUNCTION_0)."""
    address, symbol = target(instruction.operands)
    return outlined.get(address) if symbol and OUTLINED.fullmatch(symbol) else None


class Scan:
    """The scan of one ISA's code: what it finds in each kernel, and the forms of its rules and of its
    table of variable time that it saw."""

    def __init__(self, isa, sanitized, ran=None, choices=None):
        self.ran = ran  # Ran, or None: every instruction counts as run
        self.choices = choices  # what gives {resolver: [its candidates]} of the program's ifuncs, once asked
        self.unwatched = set()  # the candidates of ifuncs that no CPU the witness ran chose, whose code counts as run
        self.table = variable_time()
        self.rules = Rules(RULES[isa], self.table.forms[isa], self.table.on_cores[isa])
        self.wasm = isa == "wasm"
        self.sanitized = sanitized
        self.forms_seen = set()  # (kind, form), for the test that every form is shown somewhere

    def classify(self, instruction):
        instruction, base = self.rules.spelled(instruction)
        kind, form = self.rules.rule(base, instruction.operands)
        if kind:
            self.forms_seen.add((kind, form))
        return instruction, kind

    def classified(self, function):
        """The instructions that run from the function's entry (reached), in the order of their addresses,
        each with the kind of its rule: wherever the compiler laid the blocks out, and nothing else, so no
        padding, no literal pool, no code of nothing. A wasm function's listing is structured: all of it."""
        code = [self.classify(i) for i in function.instructions]
        if function.stub:  # a PLT stub's code: up to its jump through the slot
            ends = [n for n, (_, kind) in enumerate(code) if kind == JUMP_THROUGH]
            return code[:ends[0] + 1] if ends else code
        if not self.rules.padding:
            return code
        return [code[n] for n in sorted(self.reached(function, code))]

    def reached(self, function, code):
        """The indices of the classified code that a walk from the entry reaches: it falls through, follows
        each branch, jump or call that lands inside the function, and ends at a return, or a jump through
        a register or table or out of the function. A word that the disassembler cannot read right after
        a call, or after the padding there, is data after a call that does not return (abort, then a
        literal pool): it ends the path, unread. A delay slot runs with its branch or jump, but what
        follows a jump's slot does not. Where a jump through a register or table runs (a switch's table),
        it may land anywhere in the function: then all of it is read."""
        at = {instruction.address: n for n, (instruction, _) in enumerate(code)}
        read, walked, todo = set(), set(), [0] if code else []
        while todo:
            n = todo.pop()
            if n in walked or n >= len(code):
                continue
            walked.add(n)
            read.add(n)
            instruction, kind = code[n]
            after = n + 1
            if self.rules.delayed(instruction, kind):
                read.add(after)
                after += 1
            if kind in (BRANCH, JUMP, CALL):
                landing = self.landing(function, instruction, at)
                if landing is not None:
                    todo.append(landing)
            if kind in (CALL, CALL_THROUGH) and data_after(code, after):
                continue
            if kind == JUMP_THROUGH:
                return set(range(len(code)))
            if kind not in (RETURN, JUMP):
                todo.append(after)
        return {n for n in read if n < len(code)}

    @staticmethod
    def landing(function, instruction, at):
        """The index in the function's code (at: {address: index}) where a branch, jump or call lands, or
        None where it lands outside. llvm-objdump prints a MIPS target as an offset from the branch,
        which the function's name and offset after it then place (<f+0x1c>)."""
        address, symbol = target(instruction.operands)
        if address in at:
            return at[address]
        if symbol != function.name:
            return None
        offset = re.search(re.escape(function.name) + r"\+0x([0-9a-f]+)>", instruction.operands)
        return at.get(function.start + (int(offset.group(1), 16) if offset else 0))

    def leaves(self, function, instruction):
        address, symbol = target(instruction.operands)
        if symbol is not None and not symbol.startswith("$"):
            return symbol != function.name
        if address is None:
            return False
        return not function.start <= address <= function.instructions[-1].address

    def leads_to_report(self, code, n):
        """Whether a sanitizer report is called on the path the jump at n skips, before any other branch
        (a check's report is all that it skips: a branch of the code's own that skips a block holding a
        check is no check), or where it lands."""
        landing, _ = target(code[n][0].operands)
        if landing is None:
            return False
        for i, kind in code[n + 1:]:
            if i.address >= landing or kind == BRANCH:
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

    def pieces(self, function, outlined):
        """A function's code, then that of each piece moved out of it (outlined) where it or a piece
        jumps or calls to one, in the order the scan comes to them: (piece, the register its call
        linked, the classified code that runs of it)."""
        queue, read = [(function, None)], {function.start}
        while queue:
            piece, link = queue.pop(0)
            code = self.classified(piece)
            for instruction, kind in code:
                moved = outlined_at(outlined, instruction) if kind in (JUMP, CALL) else None
                if moved and moved.start not in read:
                    read.add(moved.start)
                    queue.append((moved, link_register(instruction)))
            yield piece, link, code

    def destination(self, piece, instruction, kind, outlined):
        """Where a call or a jump, a conditional one too, goes out of a piece to another function: (its
        address, or a wasm function's number; the symbol that objdump names there); None for one that
        stays, goes through a register or to a piece moved out of the function, or to a sanitizer's
        report, which runs only where a check fails. A call or jump through a register goes where objdump
        names its target after "#" (RISC-V's auipc and jalr, unrelaxed at -O0), or nowhere known."""
        through = kind in (CALL_THROUGH, JUMP_THROUGH)
        if kind not in (CALL, JUMP, BRANCH) and not (through and "#" in instruction.operands):
            return None
        if report_call(instruction.operands):
            return None
        if self.wasm:
            number = re.match(r"(\d+)(?: <([^>]*)>)?", instruction.operands) if kind == CALL else None
            return (int(number.group(1)), number.group(2)) if number else None
        address, symbol = target(instruction.operands.partition("#")[2] if through else instruction.operands)
        if address is None or outlined_at(outlined, instruction) or not self.leaves(piece, instruction):
            return None
        return address, None if symbol is None or symbol.startswith("$") else symbol

    def mark(self, kernel, what, instruction, marks, piece=None, why=None):
        """Names one finding of a kind other than a branch: its line, and its name in marks[what]."""
        inside = f" in {piece.name}" if piece else ""
        print(f"branch_scan: {kernel}: {what}{inside} at {instruction.address:x}: {instruction.mnemonic} "
              f"{instruction.operands}".rstrip() + (f" ({why})" if why else ""))
        marks.setdefault(what, []).append(instruction.mnemonic + (f"@{piece_name(piece.name)}" if piece else ""))

    def timed(self, kernel, instruction, marks, piece=None):
        """Names an instruction of the table of variable time where it is one, on every core or on the
        cores that its line names."""
        if form := self.rules.variable_time(instruction.base):
            self.forms_seen.add((VARIABLE_TIME, form))
            self.mark(kernel, VARIABLE_TIME, instruction, marks, piece, self.rules.timed[form])
        elif form := self.rules.variable_on_cores(instruction.base):
            self.forms_seen.add((ON_CORES, form))
            cores, why = self.rules.on_cores[form]
            self.mark(kernel, ON_CORES, instruction, marks, piece, f"on {cores}: {why}")

    def routine(self, kernel, instruction, names, marks, piece=None):
        """Names a call or jump to a routine of the table where it is one; whether it is one."""
        routine = self.table.routine(names)
        if routine is None:
            return False
        self.forms_seen.add((ROUTINE, routine))
        inside = f" in {piece.name}" if piece else ""
        print(f"branch_scan: {kernel}: variable-time routine {routine}{inside} at {instruction.address:x}: "
              f"{instruction.mnemonic} {instruction.operands} ({self.table.routines[routine.lstrip('_')][1]})")
        marks.setdefault(VARIABLE_TIME, []).append(routine + (f"@{piece_name(piece.name)}" if piece else ""))
        return True

    def marked_or_going(self, kernel, piece, instruction, kind, outlined, callees, marks, going, inside=None, ran=True):
        """Names what an instruction of a piece is besides a branch: of variable time, or calling it; an
        access that no witness sees; a load, store or multiply that a condition runs or skips; a system
        call, or a call through a register that goes nowhere the scan can name. Where it goes out of the
        piece to a function that is no routine of the table, adds that to going, to be read on, with
        whether the instruction ran."""
        self.timed(kernel, instruction, marks, inside)
        if kind == ACCESS:
            self.mark(kernel, ACCESS, instruction, marks, inside, "no witness sees where it reaches")
        elif kind == SYSCALL:
            self.mark(kernel, UNREAD, instruction, marks, inside, "a system call")
        elif kind is None and (form := self.rules.predicated_form(instruction.base)):
            self.forms_seen.add((PREDICATED, form))
            self.mark(kernel, PREDICATED, instruction, marks, inside, "a condition runs or skips it")
        if kind == JUMP_THROUGH and piece.stub:  # a kernel that is an ifunc: its entry is a PLT stub
            chosen = self.stub(piece.start, callees)
            if chosen:
                going += self.ifunc(kernel, f"its entry, {piece.start:#x}, is", chosen, callees, marks, ran)
            else:
                self.mark(kernel, UNREAD, instruction, marks, inside, "a PLT stub's jump, which no witness saw go "
                          "anywhere")
            return
        out = self.destination(piece, instruction, kind, outlined)
        outs = [out] if out else []
        if kind in (CALL_THROUGH, JUMP_THROUGH) and out is None and not (self.sanitized and report_call(instruction.operands)):
            word = "call" if kind == CALL_THROUGH else "jump"
            outs = self.went(piece, instruction, callees)
            if outs is None:
                self.mark(kernel, UNREAD, instruction, marks, inside, f"a {word} through a register, to code outside "
                          "the program")
                outs = []
            elif kind == CALL_THROUGH and not outs:
                self.mark(kernel, UNREAD, instruction, marks, inside, "a call through a register, to code the scan "
                          "cannot name")
            elif outs:
                print(f"branch_scan: {kernel}: the {word} through a register at {instruction.address:x} went to "
                      f"{', '.join(f'{address:x}' for address, _ in outs)}")
        for out in outs:
            if not self.routine(kernel, instruction, [out[1], *callees.names(out[0])], marks, inside):
                going.append((*out, ran))

    def went(self, piece, instruction, callees):
        """Where the witness saw the calls go from a call or jump through a register, out of the piece:
        [(address, None)] of each function of the program it went to; None where it went outside the
        program's code. Nowhere without a witness, or where it ran in no call, or within the piece (a
        switch's table). In WebAssembly the witness knows which functions a call went on to from this one
        (by a call or a return), not from which place: all of them."""
        if self.ran is None:
            return []
        if self.wasm:  # by function: every other that a call went on to from this one, whatever the place
            return [(to, None) for to in sorted(self.ran.went_functions.get(piece.index, ())) if to != piece.index]
        outs = []
        slot = next((i.address for i in piece.instructions if i.address > instruction.address), None) \
            if self.rules.delayed(instruction, CALL_THROUGH) else None  # a jump's slot, as a call's
        for to in self.ran.went_from(instruction, slot):
            if piece.start <= to <= piece.instructions[-1].address:
                continue
            holding = callees.holding(to)
            if holding is None:
                return None
            if holding == to:  # a function's entry; elsewhere a return to its caller, read already
                outs.append((to, None))
        return outs

    def kernel(self, kernel, function, outlined, callees, code="body", choices=()):
        """Scans a kernel's body or loop, and each piece of it that the compiler moved out of it
        (outlined), where the body jumps or calls to it, as the kernel's own code, and so each other
        function that its ifunc may choose (choices: the body's pointer is the one chosen for the CPU its
        listing ran on); then, for what is no branch alone, each function that any of it calls or jumps
        to, and each that those call, each once (callees finds them). In a loop (code inlined) the scan
        names no branch: a loop branches by nature. A choice that no call ran, where a witness watched,
        is a call of code not watched (ifunc@<function>)."""
        body = code == "body"
        checks, branches, marks, listing, moved, unread, going = 0, [], {}, [], [], 0, []
        for choice in choices:
            if self.ran is not None and not self.ran.holds(choice, choice.instructions[0]):
                print(f"branch_scan: {kernel}: {UNREAD}: no CPU the witness ran chose {choice.name}, which its "
                      "ifunc may choose")
                marks.setdefault(UNREAD, []).append(f"ifunc@{piece_name(choice.name)}")
        pieces = [self.pieces(f, outlined) for f in (function, *choices)]
        for piece, link, classified in (piece for each in pieces for piece in each):
            if piece is not function and piece not in choices:
                moved.append(plain_name(piece.name))
            listing += [i.mnemonic for i, _ in classified]
            for n, (instruction, kind) in enumerate(classified):
                self.marked_or_going(kernel, piece, instruction, kind, outlined, callees, marks, going)
                what = kind
                if unreadable(instruction.mnemonic):
                    what = "code the disassembler cannot read"
                    unread += 1
                elif kind in (JUMP, CALL) and outlined_at(outlined, instruction):
                    continue
                elif kind == JUMP_THROUGH and link and instruction.operands == link:
                    continue  # the outlined piece's return, through the register its call linked
                elif kind == BRANCH and self.sanitized and self.leads_to_report(classified, n):
                    checks += 1
                    continue
                elif kind in (CALL_THROUGH, SYSCALL, ACCESS):
                    continue  # findings of their own kinds
                elif kind == CALL and self.sanitized and report_call(instruction.operands):
                    continue
                elif kind == JUMP and not self.leaves(piece, instruction):
                    continue
                elif kind in (None, RETURN):
                    continue
                if body:
                    print(f"branch_scan: {kernel}: {what} at {instruction.address:x}: {instruction.mnemonic} "
                          f"{instruction.operands}".rstrip())
                    branches.append(instruction.mnemonic)
        read = self.callees(kernel, function, outlined, callees, going, marks)
        moved = f" (with {', '.join(moved)}, moved out of it)" if moved else ""
        if choices:
            moved += f" (and its ifunc's other choices, {', '.join(piece_name(f.name) for f in choices)})"
        if body and not branches and not marks:
            sanitizer = "" if checks == 0 else " (1 sanitizer check)" if checks == 1 else f" ({checks} sanitizer checks)"
            print(f"branch_scan: {kernel}: no conditional branch in {len(listing)} instructions{sanitizer}{moved}:"
                  + "".join(" " + m for m in listing))
        elif not body and not marks:
            also = f", nor in {', '.join(read)}, which it calls" if read else ""
            unread = f" ({unread} word{'' if unread == 1 else 's'} the disassembler cannot read)" if unread else ""
            print(f"branch_scan: {kernel}: no {VARIABLE_TIME} in {len(listing)} instructions of its loop{moved}{also}"
                  f"{unread}")
        return Found(branches, marks)

    def callees(self, kernel, function, outlined, callees, going, marks):
        """Reads each function that the code goes to (going: [(address, symbol, whether the call ran)]),
        and each that those go to, once, for what is no branch: the names of those it read. One that the
        program does not hold (a shared library's, through the PLT) is a finding: its code is not read.
        What lies where no call ran is in code no call reached."""
        start = (lambda f: f.index) if self.wasm else (lambda f: f.start)
        tried, seen, read, unreached, outside = set(), {start(function)}, [], [], {}
        while going:
            address, symbol, ran = going.pop(0)
            if (address, symbol, ran) in tried or (address, symbol, True) in tried:
                continue
            tried.add((address, symbol, ran))
            callee = callees.function(address, symbol)
            if (callee is None or not callee.instructions) and (stub := self.stub(address, callees)):
                going += self.ifunc(kernel, f"{symbol or f'{address:#x}'}, which it calls, is", stub, callees, marks, ran)
                continue
            if callee is None or not callee.instructions:
                where = symbol or f"{address:#x}"
                if self.sanitized and re.match(r"_*(asan|ubsan|lsan|sanitizer)_", where):
                    print(f"branch_scan: {kernel}: {where}, the sanitizer's, lies outside the program's code: not read")
                    continue
                print(f"branch_scan: {kernel}: {UNREAD if ran else UNREACHED}: {where}, which it calls, lies outside "
                      "the program's code")
                # by its symbol, where objdump names one there and not an offset from one ("<f-0x10>", or
                # "<_init+0x38>", the offset cut, where _init is a function that does not hold the address)
                named = symbol and not re.search(r"[-+]0x", symbol) and not callees.naming(symbol)
                name = piece_name(where.split("@")[0]) if named else f"{address:#x}"
                if ran:
                    marks.setdefault(UNREAD, []).append(name)
                    outside.pop(name, None)
                else:  # unreached unless code that ran calls it too
                    outside.setdefault(name, None)
                continue
            if start(callee) in seen:
                continue
            seen.add(start(callee))
            read.append(piece_name(callee.name))
            unwatched, before = start(callee) in self.unwatched, len(going)
            for piece, _, classified in self.pieces(callee, outlined):
                for instruction, kind in classified:
                    ran = self.ran is None or unwatched or self.ran.holds(callee, instruction)
                    lost = {}
                    self.marked_or_going(kernel, piece, instruction, kind, outlined, callees, marks if ran else lost,
                                         going, callee, ran)
                    for names in lost.values():
                        print(f"branch_scan: {kernel}: {UNREACHED}: no call ran {instruction.address:x} in "
                              f"{callee.name}")
                        unreached += names
            if unwatched:  # what an unwatched candidate calls runs where it runs
                self.unwatched.update(address for address, _, _ in going[before:])
        if unreached or outside:
            marks[UNREACHED] = unreached + list(outside)
        return read

    def ifunc(self, kernel, where, stub, callees, marks, ran):
        """What a call into a static program's PLT stub, an ifunc's, goes on to: [(address, None, ran)]
        of each function its resolver may choose (the resolvers whose candidates hold every function
        the calls went to from the stub, stub), which the scan reads, or of those the calls went to
        where it knows no such resolver. A candidate that no CPU the witness ran chose is read as code
        that runs, and its call is code not read (not watched): ifunc@<candidate>; so is each the calls
        went to where no resolver is known, for another CPU may choose another function."""
        name = lambda to: piece_name((callees.names(to) or [f"{to:#x}"])[0])  # noqa: E731
        chosen = [name(to) for to in stub]
        kind = UNREAD if ran else UNREACHED
        choices = self.choices() if self.choices else {}
        may = sorted({c for candidates in choices.values() if set(stub) <= set(candidates) for c in candidates})
        if not may:
            print(f"branch_scan: {kernel}: {kind}: {where} an ifunc's PLT stub (code of no function): the calls went on "
                  f"from there to {', '.join(chosen)}, which it reads, but not what another CPU may choose there")
            marks.setdefault(kind, []).extend(f"ifunc@{n}" for n in chosen)
            return [(to, None, ran) for to in stub]
        unwatched = [to for to in may if to not in stub]
        print(f"branch_scan: {kernel}: {where} an ifunc's PLT stub (code of no function): the calls went on from there to "
              f"{', '.join(chosen)}; it reads every function its resolver may choose"
              + (f", and no CPU the witness ran chose {', '.join(map(name, unwatched))}" if unwatched else ""))
        if unwatched:
            marks.setdefault(kind, []).extend(f"ifunc@{name(to)}" for to in unwatched)
        if ran:
            self.unwatched.update(unwatched)
        return [(to, None, ran) for to in may]

    def stub(self, address, callees):
        """Where the witness saw the calls go on from code at an address that no function holds (a PLT's
        stub, which jumps through its slot to what the start-up resolved there: in a static program an
        ifunc's choice for this CPU, qemu's): the entries of the program's functions they went to; none
        where some lies outside."""
        if self.ran is None or self.wasm or callees.holding(address) is not None:
            return []
        went = sorted(self.ran.went_at.get(address, ()))
        return went if all(callees.holding(to) == to for to in went) else []

    def program(self, functions, kernels, codes=None, callees=None, choices=None):
        """Scans each kernel, {name: its function}, as its code says (codes: {name: body or inlined},
        body where it names none), with the pieces moved out of the program's functions and the
        functions that it calls (callees: what finds them, by default those of functions), and for a
        kernel that is an ifunc the other functions its resolver may choose (choices: {name: [function]}):
        {name: Found}."""
        outlined = {f.start: f for f in functions if OUTLINED.fullmatch(plain_name(f.name))}
        callees = callees or Listed(functions, self.wasm)
        return {kernel: self.kernel(kernel, function, outlined, callees, (codes or {}).get(kernel, "body"),
                                    (choices or {}).get(kernel, []))
                for kernel, function in kernels.items()}


def main(argv):
    return run(argv)[0]


def run(argv, listed=None):
    """The scan, as main runs it: its status (0 where it could read every body and saw each fixture for
    what it is), and with --build the rows of what it found. listed: the program's listing, where the
    caller has read it already."""
    if len(argv) < 4:
        print("usage: " + USAGE, file=sys.stderr)
        return 2, []
    objdump, program, isa = argv[1:4]
    args = argv[4:]
    sanitized, mattr, key, fixtures, runner, ran = False, [], None, {}, [], None
    while args[:1] and args[0] in ("--sanitized", "--mattr", "--build", "--runner", "--ran", *FIXTURE_CHECKS):
        if args[0] == "--sanitized":
            sanitized, args = True, args[1:]
        elif args[0] == "--ran":
            try:
                ran = Ran(args[1])
            except (OSError, ValueError) as e:
                print(f"branch_scan: error: --ran: {e}")
                return 2, []
            args = args[2:]
        elif args[0] == "--mattr":
            mattr, args = [f"--mattr={args[1]}"], args[2:]
        elif args[0] in FIXTURE_CHECKS:
            fixtures[args[1]] = args[0]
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
    named = {body.kernel: body for body in listed.bodies}
    failures = 0
    for kernel in args:
        if kernel not in named:
            print(f"branch_scan: error: {kernel}: not a body that {os.path.basename(program)} lists")
            failures += 1
    chosen = {kernel: named[kernel] for kernel in args if kernel in named} or named
    try:
        code = Disassembly(objdump, program, isa, {body.address for body in chosen.values()}, mattr)
    except bodies.Failed as e:
        print(f"branch_scan: error: {e}")
        return bodies.TIMED_OUT if isinstance(e, bodies.TimedOut) else 1, []
    kernels = {}
    for kernel, body in chosen.items():
        function = code.locate(body.address) or code.stub(body.address)
        if function is None:
            code.problems.append(f"{kernel}: no machine code at {body.address:#x}, where the program's pointer "
                                 "to it points")
        else:
            kernels[kernel] = function
    for line in code.problems:
        print(f"branch_scan: error: {line}")
    shown = len(code.problems)
    choices = functools.cache(lambda: ifuncs.candidates(isa, program, code.code, code.holding))
    kernel_choices = {}  # of each kernel that is an ifunc: a pointer in the program's data that start-up fills
    for resolver, candidates in ifuncs.candidates(isa, program, code.code, code.holding, in_data=True).items():
        ours = [kernel for kernel, function in kernels.items() if function.start in candidates]
        if not candidates:
            code.problems.append(f"the ifunc whose resolver is at {resolver:#x}, to which the program's data points, "
                                 f"may choose functions that {isa}'s formers do not find: its code is not read")
        for kernel in ours:
            kernel_choices[kernel] = [f for f in map(code.function, candidates) if f and f.start != kernels[kernel].start]
    found = Scan(isa, sanitized, ran, choices).program(code.functions, kernels, {k: b.code for k, b in chosen.items()},
                                                       code, kernel_choices)
    for line in code.problems[shown:]:  # a function that the code calls, which objdump could not list
        print(f"branch_scan: error: {line}")
    rows = []
    for kernel, what in found.items():
        # in a loop, a fixture's branch is not the scan's to find: a loop branches by nature
        codes, seen, why = FIXTURE_CHECKS.get(fixtures.get(kernel), ((), None, None))
        if chosen[kernel].code in codes and not seen(what, ran is not None):
            print(f"branch_scan: error: {kernel}: {why}: the scan is blind")
            failures += 1
        if key is None or kernel in fixtures:
            continue
        if what.branches:
            rows.append(tables.Row(*key, "body", kernel, "branches", tables.branches(what.branches)))
        for kind, names in what.marks.items():
            rows.append(tables.Row(*key, chosen[kernel].code, kernel, ROW_KINDS[kind], tables.branches(names)))
    for row in rows:
        print(f"branch_scan: row: {row}")
    return 1 if failures or code.problems else 0, rows


if __name__ == "__main__":
    sys.exit(main(sys.argv))
