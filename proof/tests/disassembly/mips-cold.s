# Blocks laid out anywhere, with their delay slots, for the canned disassembly mips-gnu-cold.txt and
# mips-llvm-cold.txt: the scan reads every instruction that runs from a body's entry, wherever it lies,
# and nothing else. jumped jumps past its return, dividing in the jump's delay slot, to a block that
# branches, and after its last jump's delay slot lies a word that nothing reaches; nested branches to a
# cold block that branches again; aborts calls a function that does not return, and data follows the
# call's delay slot: neither word is read. abort comes first, so that llvm-objdump, which names the
# first code by one of the symbols at its address (the linker's _ftext too), names no kernel _ftext.
	.set noreorder
	.text
	.globl abort
	.type abort, @function
	.ent abort
abort:
	break
	.end abort
	.size abort, .-abort

	.globl _Z6jumpedi
	.type _Z6jumpedi, @function
	.ent _Z6jumpedi
_Z6jumpedi:
	b 2f
	div $0, $4, $5
1:	jr $31
	move $2, $4
2:	andi $2, $4, 256
	bnez $2, 3f
	nop
	b 1b
	addiu $4, $4, 1
3:	b 1b
	addiu $4, $4, -1
	.word 0x0000000e
	.end _Z6jumpedi
	.size _Z6jumpedi, .-_Z6jumpedi

	.globl _Z6nestedi
	.type _Z6nestedi, @function
	.ent _Z6nestedi
_Z6nestedi:
	bltz $4, 2f
	nop
1:	jr $31
	move $2, $4
2:	slti $2, $4, -100
	bnez $2, 3f
	nop
	b 1b
	subu $4, $0, $4
3:	b 1b
	move $4, $0
	.end _Z6nestedi
	.size _Z6nestedi, .-_Z6nestedi

	.globl _Z6abortsi
	.type _Z6abortsi, @function
	.ent _Z6abortsi
_Z6abortsi:
	bltz $4, 2f
	nop
	jr $31
	move $2, $4
2:	jal abort
	nop
	.word 0x0000000e
	.end _Z6abortsi
	.size _Z6abortsi, .-_Z6abortsi
