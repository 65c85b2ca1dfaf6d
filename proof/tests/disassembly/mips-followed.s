# A call through a register whose delay slot lies on the next page, for the canned disassembly
# mips-gnu-followed.txt, read with the ran lines that it gives: qemu ends the block at the jalr and runs
# the slot in a block of its own, from which the witness saw the call go to divided, whose divide the
# scan must name as pointed's.
	.set noreorder
	.text
	.word 0x2a	# the text's first word, which the linker names _ftext
	.globl divided
divided:
	divu $zero, $a0, $a1
	mflo $v0
	jr $ra
	nop
	.skip 0xedc
	.globl pointed
pointed:
	lui $t9, %hi(divided)
	addiu $t9, $t9, %lo(divided)
	nop
	jalr $t9
	nop
	jr $ra
	nop
