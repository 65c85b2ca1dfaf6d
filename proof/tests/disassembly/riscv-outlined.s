# Code that LLVM's machine outliner moved out of the kernels (clang++ -Oz), for the canned disassembly
# riscv-gnu-outlined.txt: a body that jumps to a shared piece (the linker relaxes clang's auipc and jr
# to a j), one that calls a piece through t0, which returns through it, one whose piece branches,
# which counts as the kernel's own branch, and one that calls a piece through t0 that divides, which
# counts as the kernel's own division; a jump through t0 outside a piece still counts.
	.text
	.globl _Z6jumpers
	.type _Z6jumpers, @function
_Z6jumpers:
	srli a1, a0, 63
	addi a1, a1, -1
	tail OUTLINED_FUNCTION_0
	.size _Z6jumpers, .-_Z6jumpers

	.globl _Z6callers
	.type _Z6callers, @function
_Z6callers:
	jal t0, OUTLINED_FUNCTION_1
	andi a0, a0, 255
	ret
	.size _Z6callers, .-_Z6callers

	.globl _Z8branchers
	.type _Z8branchers, @function
_Z8branchers:
	tail OUTLINED_FUNCTION_2
	.size _Z8branchers, .-_Z8branchers

	.globl _Z7divisors
	.type _Z7divisors, @function
_Z7divisors:
	jal t0, OUTLINED_FUNCTION_3
	ret
	.size _Z7divisors, .-_Z7divisors

	.globl _Z8returners
	.type _Z8returners, @function
_Z8returners:
	jr t0
	.size _Z8returners, .-_Z8returners

	.type OUTLINED_FUNCTION_0, @function
OUTLINED_FUNCTION_0:
	and a0, a0, a1
	zext.b a0, a0
	ret
	.size OUTLINED_FUNCTION_0, .-OUTLINED_FUNCTION_0

	.type OUTLINED_FUNCTION_1, @function
OUTLINED_FUNCTION_1:
	sraiw a1, a0, 15
	not a1, a1
	and a0, a0, a1
	jr t0
	.size OUTLINED_FUNCTION_1, .-OUTLINED_FUNCTION_1

	.type OUTLINED_FUNCTION_2, @function
OUTLINED_FUNCTION_2:
	bltz a0, 1f
	li a0, 255
1:	ret
	.size OUTLINED_FUNCTION_2, .-OUTLINED_FUNCTION_2

	.type OUTLINED_FUNCTION_3, @function
OUTLINED_FUNCTION_3:
	li a1, 255
	divuw a0, a1, a0
	jr t0
	.size OUTLINED_FUNCTION_3, .-OUTLINED_FUNCTION_3
