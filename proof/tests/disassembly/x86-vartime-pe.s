# A Windows program's calls of variable time, for the canned disassembly x86-*-vartime-pe.txt: a PE
# symbol has a leading underscore more than an ELF one (___divdi3, _sqrt), which GNU objdump leaves out
# and llvm-objdump prints. selects comes first, where llvm-objdump names the code by the linker's marker
# there; routines calls or jumps to routines; caller calls helper, which divides and calls deeper, which
# takes a square root, calls a routine and calls helper back.
	.text
	.globl __Z7selectsv
__Z7selectsv:
	imul %ecx,%eax
	cmovl %ecx,%eax
	ret

	.globl __Z8routinesv
__Z8routinesv:
	call ___divdi3
	call ___udivmoddi4
	call _sqrt
	jmp ___aeabi_uldivmod

	.irp r, ___divdi3, ___udivmoddi4, _sqrt, ___aeabi_uldivmod, ___umoddi3
	.globl \r
\r:	ret
	.endr

	.globl __Z6callerv
__Z6callerv:
	call __Z6helperi
	call __Z6helperi
	ret

	.globl __Z6helperi
__Z6helperi:
	idivl 4(%esp)
	call __Z6deeperi
	ret

	.globl __Z6deeperi
__Z6deeperi:
	fsqrt
	call ___umoddi3
	call __Z6helperi
	ret
