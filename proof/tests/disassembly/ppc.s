# Every form of the ppc rules, for the canned disassembly ppc-gnu.txt: branches, then selects (none of
# which counts), then the helper they call. Two branches land past the jumps that end a path, so that
# what lies after each is read too.
	.abiversion 2
	.text
	.globl _Z8branchess
	.type _Z8branchess, @function
_Z8branchess:
1:	.irp cc, lt, le, eq, ge, gt, ne, so, ns
	b\cc cr7, 1b
	b\cc\()l 1b
	b\cc\()lr cr1
	b\cc\()lrl
	b\cc\()ctr
	b\cc\()ctrl cr7
	.endr
	beq+ 8f
	bne- cr1, 9f
	bltlr+
	.irp z, nz, z
	bd\z 1b
	bd\z\()l 1b
	bd\z\()lr
	bd\z\()lrl
	bd\z\()t eq, 1b
	bd\z\()tl 4*cr1+gt, 1b
	bd\z\()tlr so
	bd\z\()tlrl lt
	bd\z\()f eq, 1b
	bd\z\()fl 4*cr1+gt, 1b
	bd\z\()flr so
	bd\z\()flrl lt
	.endr
	bdnz+ 1b
	bc 16, gt, 1b	# BO values that have no extended mnemonic
	bcl 20, 4*cr7+so, 2f
2:	bclr 16, gt
	bclrl 16, gt
	bcctr 20, gt
	bcctrl 20, gt
	.irp to, lt, le, eq, ge, gt, ne, llt, lle, lge, lgt
	tw\to 3, 4
	td\to 3, 4
	tw\to\()i 3, 5
	td\to\()i 3, 5
	.endr
	tw 3, 3, 4
	td 3, 3, 4
	twi 3, 3, 5
	tdi 3, 3, 5
	bl _Z6helperi
	nop
	bctrl
	blrl
	bctr
8:	b _Z6helperi
9:	.long 0
	blr
	.size _Z8branchess, .-_Z8branchess

	.globl _Z7selectss
	.type _Z7selectss, @function
_Z7selectss:
3:	isel 3, 4, 5, lt
	isel 3, 4, 5, 4*cr7+gt
	cmpwi cr7, 3, 0
	mfcr 4
	setbc 3, lt
	b 4f
4:	trap
	blr
	.long 0
	.size _Z7selectss, .-_Z7selectss

	.globl _Z6helperi
	.type _Z6helperi, @function
_Z6helperi:
	blr
