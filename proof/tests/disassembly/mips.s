# Every form of the mips rules before R6, for the canned disassembly mips-gnu.txt: branches, then
# selects (none of which counts), after the helper they call. Each branch has its delay slot. Four
# branches land past the jumps that end a path, so that what lies after each is read too.
	.set noreorder
	.text
	.globl _Z6helperi
	.type _Z6helperi, @function
_Z6helperi:
	jr $31
	nop

	.globl _Z8branchess
	.type _Z8branchess, @function
	.ent _Z8branchess
_Z8branchess:
1:	beq $4,$5,1b
	nop
	bne $4,$5,3f
	nop
	beqz $4,4f
	nop
	bnez $4,5f
	nop
	blez $4,6f
	nop
	bgtz $4,1b
	nop
	bltz $4,1b
	nop
	bgez $4,1b
	nop
	beql $4,$5,1b
	nop
	bnel $4,$5,1b
	nop
	beqzl $4,1b
	nop
	bnezl $4,1b
	nop
	blezl $4,1b
	nop
	bgtzl $4,1b
	nop
	bltzl $4,1b
	nop
	bgezl $4,1b
	nop
	bltzal $4,1b
	nop
	bgezal $4,1b
	nop
	bltzall $4,1b
	nop
	bgezall $4,1b
	nop
	bc1t 1b
	nop
	bc1f 1b
	nop
	bc1tl 1b
	nop
	bc1fl 1b
	nop
	bc1t $fcc1,1b
	nop
	teq $4,$5
	tne $4,$5
	tge $4,$5
	tgeu $4,$5
	tlt $4,$5
	tltu $4,$5
	teq $4,$0,7
	teqi $4,5
	tnei $4,5
	tgei $4,5
	tgeiu $4,5
	tlti $4,5
	tltiu $4,5
	jal _Z6helperi
	nop
	bal _Z6helperi
	nop
	jalr $25
	nop
	jalr $4,$25
	nop
	jr $25
	nop
3:	jr.hb $25
	nop
6:	jalr.hb $25
	nop
	j _Z6helperi
	nop
4:	b _Z6helperi
	nop
5:	jr $31
	.word 0x0000000e	# in the delay slot, so still in the body
	.end _Z8branchess
	.size _Z8branchess, .-_Z8branchess

	.globl _Z7selectss
	.type _Z7selectss, @function
	.ent _Z7selectss
_Z7selectss:
2:	slt $2,$4,$0
	movn $2,$0,$3
	movz $2,$5,$3
	movt $2,$5,$fcc0
	movf $2,$5,$fcc0
	b 7f
	nop
7:	jr $31
	move $2,$4
	.word 0x0000000e
	.end _Z7selectss
	.size _Z7selectss, .-_Z7selectss
