# Blocks laid out anywhere, for the canned disassembly x86-gnu-cold.txt and x86-llvm-cold.txt: the scan
# reads every instruction that runs from a body's entry, wherever it lies, and nothing else. jumped
# jumps past its return to a block that branches; nested branches to a cold block that branches again;
# divided divides only in a cold block; skipped jumps over code of nothing, and after its return lie
# padding and a divide that nothing reaches; aborts calls a function that does not return, after which
# lies data that decodes as a divide: none of those is read; switched jumps through a table, which may
# land anywhere in it, so that all of it is read, its cases' divide too.
	.text
	.globl _Z6jumpedi
_Z6jumpedi:
	jmp 2f
1:	ret
2:	test $0x100, %edi
	jne 3f
	mov %edi, %eax
	jmp 1b
3:	xor %eax, %eax
	jmp 1b

	.globl _Z6nestedi
_Z6nestedi:
	test %edi, %edi
	js 2f
1:	mov %edi, %eax
	ret
2:	cmp $-100, %edi
	jl 3f
	neg %edi
	jmp 1b
3:	xor %edi, %edi
	jmp 1b

	.globl _Z7dividedii
_Z7dividedii:
	mov %edi, %eax
	test %esi, %esi
	jne 2f
1:	ret
2:	cltd
	idivl %esi
	jmp 1b

	.globl _Z7skippedi
_Z7skippedi:
	jmp 1f
	idivl %ecx
	jne 1f
1:	mov %edi, %eax
	ret
	int3
	nop
	divl %ecx

	.globl _Z6abortsi
_Z6abortsi:
	test %edi, %edi
	js 1f
	mov %edi, %eax
	ret
1:	call abort
	.byte 0x06
	divl %ecx

	.globl _Z8switchedi
_Z8switchedi:
	and $1, %edi
	jmp *2f(,%rdi,8)
	ret
1:	mov $7, %eax
	cltd
	idivl %esi
	ret
	.p2align 3
2:	.quad 1b, 1b

	.globl abort
abort:
	ud2
