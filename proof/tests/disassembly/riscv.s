# Every form of the riscv rules, for the canned disassembly riscv-gnu.txt and riscv-llvm.txt: branches,
# then selects (none of which counts), then the helper they call. The assembler compresses what it can.
# Three branches land past the jumps that end a path, so that what lies after each is read too.
	.text
	.globl _Z8branchess
	.type _Z8branchess, @function
_Z8branchess:
1:	beq a0, a1, 1b
	bne a0, a1, 1b
	blt a0, a1, 3f
	bge a0, a1, 4f
	bltu a0, a1, 5f
	bgeu a0, a1, 1b
	bgt a0, a1, 1b
	ble a0, a1, 1b
	bgtu a0, a1, 1b
	bleu a0, a1, 1b
	beqz a0, 1b
	bnez a0, 1b
	bltz a0, 1b
	bgez a0, 1b
	blez a0, 1b
	bgtz a0, 1b
	c.beqz a0, 1b
	c.bnez a1, 1b
	call _Z6helperi
	jal ra, _Z6helperi
	jalr a5
	jalr ra, 8(a5)
	jr a4
3:	tail _Z6helperi
4:	j _Z6helperi
5:	.insn 0x0000000b
	ret
	.size _Z8branchess, .-_Z8branchess

	.globl _Z7selectss
	.type _Z7selectss, @function
_Z7selectss:
2:	slt a1, a1, a0
	sltiu a0, a0, 1
	snez a0, a0
	neg a1, a1
	and a0, a0, a1
	max a0, a0, a1
	minu a0, a0, a1
	j 6f
6:	nop
	ret
	.insn 0x0000000b
	.size _Z7selectss, .-_Z7selectss

	.globl _Z6helperi
	.type _Z6helperi, @function
_Z6helperi:
	ret
