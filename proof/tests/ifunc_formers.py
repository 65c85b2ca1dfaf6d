#!/usr/bin/env python3
"""The addresses that ifuncs.formed finds in resolvers as GNU objdump and llvm-objdump list them, of each
ISA with formers: a table of resolvers cut from Debian 12's static glibc programs, each with the
addresses it must form, and with every address it forms of data or of nothing (the scan keeps those of
functions' entries alone). Prints one line for each that differs; its status is 1 where any does.

    ifunc_formers.py
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "host"))
import ifuncs  # noqa: E402

# isa, the resolver's start, its listing ("<address>: <mnemonic operands>"), the words that its file
# holds where it loads them, the addresses it forms
CASES = [
    ("x86", 0x4182b0, """
        4182b0: movl 0x9323e(%rip), %edx # 0x4ab4f4 <_dl_x86_cpu_features+0x134>
        4182b6: leaq 0x2f13(%rip), %rax # 0x41b1d0 <__memmove_erms>
        4182e5: leaq 0x1814(%rip), %rdx # 0x419b00 <__memmove_avx_unaligned_erms_rtm>
        4182f3: cmovneq %rdx, %rax
        4182f7: retq""", {}, {0x41b1d0, 0x419b00}),
    ("x86", 0x4182b0, """
        4182b0: mov 0x9323e(%rip),%edx # 4ab4f4 <_dl_x86_cpu_features+0x134>
        4182b6: lea 0x2f13(%rip),%rax # 41b1d0 <__memcpy_erms>
        4182bd: test $0x48,%dh
        4182c0: jne 41832e <__new_memcpy_ifunc+0x7e>""", {}, {0x41b1d0}),
    # i686: its GOT's address from the thunk's return address plus a constant, then offsets from it
    ("x86", 0x8060c50, """
        8060c50: calll 0x804b957 <__x86.get_pc_thunk.dx>
        8060c55: addl $0x8a39f, %edx # imm = 0x8A39F
        8060c5b: movl $0x80eec00, %ecx # imm = 0x80EEC00
        8060c61: leal -0x80024(%edx), %eax
        8060c67: testb $0x4, 0x33(%ecx)
        8060c6d: leal -0x83484(%edx), %eax
        8060c7a: leal -0x83864(%edx), %edx
        8060c80: cmovnel %edx, %eax""", {}, {0x80eec00, 0x806afd0, 0x8067b70, 0x8067790}),
    ("x86", 0x8060c50, """
        8060c50: call 804b957 <__x86.get_pc_thunk.dx>
        8060c55: add $0x8a39f,%edx
        8060c5b: mov $0x80eec00,%ecx
        8060c61: lea -0x80024(%edx),%eax
        8060c6d: lea -0x83484(%edx),%eax""", {}, {0x80eec00, 0x806afd0, 0x8067b70}),
    # an absolute address, as clang++ -O0 forms it on i686, and an address in a register and a word
    ("x86", 0x804e8f0, """
        804e8fb: movl 0x8108b18, %eax
        804e915: leal 0x804e940, %eax
        804e920: lea 0x804e950,%eax""", {}, {0x804e940, 0x804e950}),
    # a lea from a register no thunk or constant set forms nothing
    ("x86", 0x1000, """
        1000: leal -0x80024(%ebx), %eax""", {}, set()),
    ("aarch64", 0x4155d8, """
        4155dc: adrp x1, 0x416000 <strcspn+0xe0>
        4155e0: cmp x0, #0x1
        4155e4: add x1, x1, #0xa80
        4155e8: adrp x0, 0x417000 <__memcpy_falkor>
        4155ec: add x0, x0, #0x500
        4155f0: csel x0, x0, x1, ne""", {}, {0x416a80, 0x417500}),
    ("aarch64", 0x4155d8, """
        4155dc: adrp x1, 416000 <strcspn+0xe0>
        4155e4: add x1, x1, #0xa80
        4155e8: adrp x0, 48f000 <tunable_list+0x510>
        4155ec: ldr x0, [x0, #3528]
        4155f0: csel x0, x0, x1, ne // ne = any""", {0x48fdc8: 0x417280}, {0x416a80, 0x417280}),
    # ppc64: the TOC's address into r2, then offsets of it, and words loaded from it
    ("ppc", 0x1008fbf0, """
        1008fbf0: lis 2, 4110
        1008fbf4: addi 2, 2, 31488
        1008fbf8: lwz 9, -28776(13)
        1008fc04: ld 3, -32752(2)
        1008fc08: blr
        1008fc10: ld 3, -32744(2)""", {0x100e7b00 - 32752: 0x10090000, 0x100e7b00 - 32744: 0x10090100},
     {0x100e7b00, 0x10090000, 0x10090100}),
    ("ppc", 0x10053610, """
        10053610: lis r2,4110
        10053614: addi r2,r2,31488
        1005361c: addi r9,r2,-2352
        10053650: addis r3,r2,-9
        10053654: addi r3,r3,-1808""", {}, {0x100e7b00, 0x100e7b00 - 2352, 0x100e7b00 - 9 * 65536 - 1808}),
    # a global entry that adds to r12, which holds its own address
    ("ppc", 0x10000000, """
        10000000: addis 2, 12, 2
        10000004: addi 2, 2, -32000""", {}, {0x10000000 + 2 * 65536 - 32000}),
    ("s390x", 0x103c780, """
        103c780: larl %r2, 0x103d6c0
        103c786: br %r14""", {}, {0x103d6c0}),
    ("s390x", 0x103c780, """
        103c780: larl %r2,103d6c0 <__strnlen_c>
        103c786: br %r14""", {}, {0x103d6c0}),
]


def main():
    failures = 0
    for isa, start, listing, words, expected in CASES:
        lines = [line.strip().split(": ", 1) for line in listing.strip().splitlines()]
        found = ifuncs.formed(isa, [(int(a, 16), text) for a, text in lines], start, words.get)
        if found != expected:
            failures += 1
            print(f"ifunc_formers: {isa} resolver at {start:#x}: forms {sorted(map(hex, found))}, "
                  f"where it must form {sorted(map(hex, expected))}")
    for isa in ifuncs.FORMERS:
        if not any(case[0] == isa for case in CASES):
            failures += 1
            print(f"ifunc_formers: {isa}: no resolver of the table shows its formers")
    print(f"ifunc_formers: {len(CASES) - failures} of {len(CASES)} resolvers form what they must")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
