// Every form of the aarch64 rules, for the canned disassembly aarch64-gnu.txt and aarch64-llvm.txt:
// branches, then selects (none of which counts), then the helper they call. Some branches land past
// the jumps that end a path, so that what lies after each is read too.
	.text
	.globl _Z8branchess
	.type _Z8branchess, %function
_Z8branchess:
1:	b.eq 1b
	b.ne 1b
	b.cs 3f
	b.cc 4f
	b.mi 5f
	b.pl 6f
	b.vs 7f
	b.vc 8f
	b.hi 9f
	b.ls 10f
	b.ge 11f
	b.lt 1b
	b.gt 1b
	b.le 1b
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
3:	braa x1, x2
4:	brab x1, x2
5:	braaz x1
6:	brabz x1
7:	ret x1
8:	b _Z6helperi
9:	b.al _Z6helperi
10:	b.nv _Z6helperi
11:	.inst 0x02000000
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
	b 12f
12:	b.al 13f
13:	nop
	retaa
	ret
	.inst 0x02000000
	.size _Z7selectss, .-_Z7selectss

	.globl _Z6helperi
	.type _Z6helperi, %function
_Z6helperi:
	ret
