# Every form of the mips rules that only R6 has, for the canned disassembly mips-gnu-r6.txt (mipsel,
# 32-bit): branches_r6, then selects_r6 (none of which counts), after the helper they call. Two
# branches land past the jumps that end a path, so that what lies after each is read too; the word
# after selects_r6's compact jump is not its delay slot, and is not read. They land at <function>+<bytes>:
# gas keeps a label (or a dot) that an R6 branch lands on as a symbol, which objdump heads as a function.
	.set noreorder
	.text
	.globl _Z6helperi
	.type _Z6helperi, @function
_Z6helperi:
	jrc $31
	.globl _Z11branches_r6s
	.type _Z11branches_r6s, @function
_Z11branches_r6s:
1:	beqc $4, $5, _Z11branches_r6s+104	# jialc
	bnec $4, $5, _Z11branches_r6s+112	# the .word
	bltc $4, $5, 1b
	bgec $4, $5, 1b
	bltuc $4, $5, 1b
	bgeuc $4, $5, 1b
	beqzc $4, 1b
	bnezc $4, 1b
	blezc $4, 1b
	bgezc $4, 1b
	bgtzc $4, 1b
	bltzc $4, 1b
	bovc $4, $5, 1b
	bnvc $4, $5, 1b
	blezalc $4, 1b
	bgezalc $4, 1b
	bgtzalc $4, 1b
	bltzalc $4, 1b
	beqzalc $4, 1b
	bnezalc $4, 1b
	bc1eqz $f1, 1b
	nop
	bc1nez $f1, 1b
	nop
	balc _Z6helperi
	bc _Z6helperi
	jialc $25, 0
	jic $25, 0
	.word 0x7000003f
	jr $31
	nop
	.size _Z11branches_r6s, .-_Z11branches_r6s

	.globl _Z10selects_r6s
	.type _Z10selects_r6s, @function
_Z10selects_r6s:
	seleqz $2, $4, $5
	selnez $3, $6, $5
	bc _Z10selects_r6s+16
	.word 0x7000003f
	jr $31
	or $2, $2, $3
	.word 0x7000003f
	.size _Z10selects_r6s, .-_Z10selects_r6s
