# Every Zbb instruction, for the canned disassembly riscv-*-zbb.txt: none is a branch, so a disassembler
# that reads them all gives no finding in zbb, and one that cannot names each word it cannot read;
# then a branch after them, which stays a finding.
	.text
	.globl _Z3zbbs
	.type _Z3zbbs, @function
_Z3zbbs:
	andn a0, a0, a1
	orn a0, a0, a1
	xnor a0, a0, a1
	clz a0, a0
	clzw a0, a0
	ctz a0, a0
	ctzw a0, a0
	cpop a0, a0
	cpopw a0, a0
	max a0, a0, a1
	maxu a0, a0, a1
	min a0, a0, a1
	minu a0, a0, a1
	sext.b a0, a0
	sext.h a0, a0
	zext.h a0, a0
	rol a0, a0, a1
	rolw a0, a0, a1
	ror a0, a0, a1
	rorw a0, a0, a1
	rori a0, a0, 15
	roriw a0, a0, 15
	orc.b a0, a0
	rev8 a0, a0
	ret
	.size _Z3zbbs, .-_Z3zbbs

	.globl _Z10zbb_branchs
	.type _Z10zbb_branchs, @function
_Z10zbb_branchs:
	li a1, 0
	bltz a0, 1f
	max a1, a0, zero
1:	zext.b a0, a1
	ret
	.size _Z10zbb_branchs, .-_Z10zbb_branchs
