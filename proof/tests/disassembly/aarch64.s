// Every form of the aarch64 rules, for the canned disassembly aarch64-gnu.txt and aarch64-llvm.txt:
// branches, then selects (none of which counts), then the helper they call.
	.text
	.globl _Z8branchess
	.type _Z8branchess, %function
_Z8branchess:
1:	.irp cc, eq, ne, cs, cc, mi, pl, vs, vc, hi, ls, ge, lt, gt, le
	b.\cc 1b
	.endr
	.irp cc, eq, ne, cs, cc, mi, pl, vs, vc, hi, ls, ge, lt, gt, le
	bc.\cc 1b
	.endr
	cbz w0, 1b
	cbnz x1, 1b
	tbz w0, #15, 1b
	tbnz x1, #63, 1b
	bl _Z6helperi
	blr x1
	blraa x1, x2
	blrab x1, x2
	blraaz x1
	blrabz x3
	br x2
	braa x1, x2
	brab x1, x2
	braaz x1
	brabz x1
	ret x1
	b _Z6helperi
	b.al _Z6helperi
	b.nv _Z6helperi
	.inst 0x02000000
	retab
	.size _Z8branchess, .-_Z8branchess

	.globl _Z7selectss
	.type _Z7selectss, %function
_Z7selectss:
2:	csel w0, w1, w2, lt
	cset w0, ge
	csetm w0, gt
	csinv w0, w0, wzr, le
	csinc w0, w1, w2, hs
	sbfx w1, w0, #15, #1
	b 2b
	b.al 2b
	nop
	retaa
	ret
	.inst 0x02000000
	.size _Z7selectss, .-_Z7selectss

	.globl _Z6helperi
	.type _Z6helperi, %function
_Z6helperi:
	ret
