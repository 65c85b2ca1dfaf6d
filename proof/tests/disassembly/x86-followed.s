# Calls and jumps through a register, for the canned disassembly x86-gnu-followed.txt and
# x86-llvm-followed.txt, read with the ran lines that the files give (what the witness saw the calls
# run, and where they went): pointed calls through a register where the calls went to divided, whose
# divide the scan must name; unseen calls where the file says the calls went nowhere, outward where
# they went outside the program's code, so both are calls of code the scan did not read; tailed jumps
# through a register to divided, its branch and the divide named; returned jumps back to where it was
# called from, which is no function's entry and is not read; stubbed calls code that no function holds
# (a PLT's stub), from where the calls went on to divided, and stubbed_out such code from where they
# went outside the program's code (named, as objdump names the address, by the symbol before it).
	.text
	.globl _Z7dividedi
_Z7dividedi:
	mov %edi, %eax
	cltd
	idiv %esi
	ret

	.globl _Z7pointedi
_Z7pointedi:
	mov fn(%rip), %rax
	call *%rax
	add $1, %eax
	ret

	.globl _Z6unseeni
_Z6unseeni:
	mov fn(%rip), %rax
	call *%rax
	add $1, %eax
	ret

	.globl _Z7outwardi
_Z7outwardi:
	mov fn(%rip), %rax
	call *%rax
	add $1, %eax
	ret

	.globl _Z6tailedi
_Z6tailedi:
	mov fn(%rip), %rax
	jmp *%rax

	.globl _Z8returnedi
_Z8returnedi:
	pop %rcx
	jmp *%rcx

	.globl _Z7stubbedi
_Z7stubbedi:
	call 0x500000
	add $1, %eax
	ret

	.globl _Z11stubbed_outi
_Z11stubbed_outi:
	call 0x500010
	add $1, %eax
	ret

	.data
fn:	.quad _Z7dividedi
