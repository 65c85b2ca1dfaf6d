# Every form of the x86 rules that only 32-bit x86 encodes (jcxz, into), and the 32-bit spellings of
# the rest, for the canned disassembly x86-gnu-i686.txt: branches, selects, and the helper they call.
# Two branches land past the jumps that end a path, so that what lies after each is read too.
	.text
	.code32
	.globl _Z8branchess
_Z8branchess:
1:	je 3f
	jcxz 1b
	jecxz 4f
	into
	call _Z6helperi
	call *%eax
	jmp *0x8(,%eax,4)
3:	jmp _Z6helperi
4:	.byte 0xd6
	ret

	.globl _Z7selectss
_Z7selectss:
2:	cmovge %edx,%eax
	setl %al
	sbb %eax,%eax
	jmp 2b
	ret
	.byte 0x8d, 0x74, 0x26, 0x00

	.globl _Z6helperi
_Z6helperi:
	ret
