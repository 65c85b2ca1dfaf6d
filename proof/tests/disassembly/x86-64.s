# Every form of the x86 rules that x86-64 can encode, for the canned disassembly x86-gnu.txt and
# x86-llvm.txt: branches, then selects (none of which counts), then the helper they call. The scan reads
# what runs from a body's entry: a few branches land past the jumps that end a path, so that what lies
# after each is read too.
	.text
	.globl _Z8branchess
_Z8branchess:
1:	jo 1b
	jno 1b
	jb 3f
	jae 4f
	je 5f
	jne 6f
	jbe 1b
	ja 1b
	js 1b
	jns 1b
	jp 1b
	jnp 1b
	jl 1b
	jge 1b
	jle 1b
	jg 1b
	jrcxz 1b
	jecxz 1b
	loop 1b
	loope 1b
	loopne 1b
	je,pt 1b
	bnd jne 1b
	call _Z6helperi
	call *%rax
	call *8(%rax)
	jmp *%rax
3:	notrack jmp *(%rax,%rdx,8)
4:	bnd jmp *%rcx
5:	jmp _Z6helperi
6:	.byte 0x06
	rep ret

	.globl _Z7selectss
_Z7selectss:
2:	cmovg %edx,%eax
	setg %al
	sbb %eax,%eax
	cmovl %ecx,%eax
	jmp 2b
	ret
	.byte 0x06
	nopw 0x0(%rax,%rax,1)
	int3

	.globl _Z6helperi
_Z6helperi:
	ret
