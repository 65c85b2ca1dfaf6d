# Every mips line of variable_time.txt that R6 holds, for the canned disassembly mips-*-r6-vartime.txt:
# selects comes first, where llvm-objdump names the code _ftext, and multiplies and selects, none of
# which is of variable time; divides holds R6's three-register divisions and remainders, of words and
# doublewords, and those of floating point.
	.set noreorder
	.text
	.globl _Z7selectsv
	.type _Z7selectsv, @function
_Z7selectsv:
	mul $2, $4, $5
	dmuhu $2, $4, $5
	seleqz $2, $4, $5
	jrc $31
	.size _Z7selectsv, .-_Z7selectsv

	.globl _Z7dividesv
	.type _Z7dividesv, @function
_Z7dividesv:
	div $2, $4, $5
	mod $2, $4, $5
	divu $2, $4, $5
	modu $2, $4, $5
	ddiv $2, $4, $5
	dmod $2, $4, $5
	ddivu $2, $4, $5
	dmodu $2, $4, $5
	div.s $f0, $f2, $f4
	div.d $f0, $f2, $f4
	sqrt.s $f0, $f2
	sqrt.d $f0, $f2
	jrc $31
	.size _Z7dividesv, .-_Z7dividesv
