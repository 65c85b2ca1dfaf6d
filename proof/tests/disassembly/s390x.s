# Every form of the s390x rules, for the canned disassembly s390x-gnu.txt and s390x-llvm.txt: branches,
# then selects (none of which counts), then the helper they call. Four branches land past the jumps
# that end a path, so that what lies after each is read too.
	.text
	.globl _Z8branchess
	.type _Z8branchess, @function
_Z8branchess:
1:	.irp mask, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14
	brc \mask, 1b
	brcl \mask, 1b
	bc \mask, 0(%r1)
	bcr \mask, %r1
	bic \mask, 0(%r1)
	.endr
	.irp mask, 2, 4, 6, 8, 10, 12
	crj %r1, %r2, \mask, 1b
	cgrj %r1, %r2, \mask, 1b
	cij %r1, 5, \mask, 1b
	cgij %r1, 5, \mask, 1b
	clrj %r1, %r2, \mask, 1b
	clgrj %r1, %r2, \mask, 1b
	clij %r1, 5, \mask, 1b
	clgij %r1, 5, \mask, 1b
	crb %r1, %r2, \mask, 0(%r3)
	cgrb %r1, %r2, \mask, 0(%r3)
	cib %r1, 5, \mask, 0(%r3)
	cgib %r1, 5, \mask, 0(%r3)
	clrb %r1, %r2, \mask, 0(%r3)
	clgrb %r1, %r2, \mask, 0(%r3)
	clib %r1, 5, \mask, 0(%r3)
	clgib %r1, 5, \mask, 0(%r3)
	crt %r1, %r2, \mask
	cgrt %r1, %r2, \mask
	cit %r1, 5, \mask
	cgit %r1, 5, \mask
	clrt %r1, %r2, \mask
	clgrt %r1, %r2, \mask
	clfit %r1, 5, \mask
	clgit %r1, 5, \mask
	clt %r1, \mask, 0(%r2)
	clgt %r1, \mask, 0(%r2)
	.endr
	brct %r1, 3f
	brctg %r1, 4f
	brcth %r1, 5f
	bct %r1, 0(%r2)
	bctr %r1, %r2
	bctg %r1, 0(%r2)
	bctgr %r1, %r2
	brxh %r1, %r2, 6f
	brxle %r1, %r2, 1b
	brxhg %r1, %r2, 1b
	brxlg %r1, %r2, 1b
	bxh %r1, %r2, 0(%r3)
	bxle %r1, %r2, 0(%r3)
	bxhg %r1, %r2, 0(%r3)
	bxleg %r1, %r2, 0(%r3)
	lat %r1, 0(%r2)
	lgat %r1, 0(%r2)
	lfhat %r1, 0(%r2)
	llgfat %r1, 0(%r2)
	llgtat %r1, 0(%r2)
	brasl %r14, _Z6helperi
	bras %r14, _Z6helperi
	basr %r14, %r1
	bas %r14, 0(%r1)
	br %r1
3:	b 0(%r1)
4:	jg _Z6helperi
5:	j _Z6helperi
6:	.long 0
	br %r14
	.size _Z8branchess, .-_Z8branchess

	.globl _Z7selectss
	.type _Z7selectss, @function
_Z7selectss:
2:	locrnhe %r2, %r1
	locrh %r2, %r1
	lochie %r2, 0
	locgre %r2, %r1
	selrl %r2, %r1, %r3
	ipm %r1
	risblg %r2, %r1, 31, 159, 36
	j 7f
7:	brcl 15, 8f
8:	brc 0, 2b
	bcr 0, %r7
	br %r14
	.long 0
	.size _Z7selectss, .-_Z7selectss

	.globl _Z6helperi
	.type _Z6helperi, @function
_Z6helperi:
	br %r14
