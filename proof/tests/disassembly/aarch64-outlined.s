// Code that LLVM's machine outliner moved out of the kernels (clang++ -Oz), for the canned disassembly
// aarch64-gnu-outlined.txt: a body that is a jump to a shared piece, one that calls a piece, one whose
// piece branches, which counts as the kernel's own branch, and one whose piece divides, which counts as
// the kernel's own division.
	.text
	.globl _Z6jumpers
	.type _Z6jumpers, %function
_Z6jumpers:
	b OUTLINED_FUNCTION_0
	.size _Z6jumpers, .-_Z6jumpers

	.globl _Z6callers
	.type _Z6callers, %function
_Z6callers:
	stp x29, x30, [sp, #-16]!
	bl OUTLINED_FUNCTION_0
	bl OUTLINED_FUNCTION_1
	ldp x29, x30, [sp], #16
	ret
	.size _Z6callers, .-_Z6callers

	.globl _Z8branchers
	.type _Z8branchers, %function
_Z8branchers:
	b OUTLINED_FUNCTION_2
	.size _Z8branchers, .-_Z8branchers

	.globl _Z7divisors
	.type _Z7divisors, %function
_Z7divisors:
	b OUTLINED_FUNCTION_3
	.size _Z7divisors, .-_Z7divisors

	.type OUTLINED_FUNCTION_0, %function
OUTLINED_FUNCTION_0:
	sxth w8, w0
	cmp w8, #0
	csel w0, w8, wzr, gt
	ret
	.size OUTLINED_FUNCTION_0, .-OUTLINED_FUNCTION_0

	.type OUTLINED_FUNCTION_1, %function
OUTLINED_FUNCTION_1:
	and w0, w0, #0xff
	ret
	.size OUTLINED_FUNCTION_1, .-OUTLINED_FUNCTION_1

	.type OUTLINED_FUNCTION_2, %function
OUTLINED_FUNCTION_2:
	cmp w0, #0
	b.lt 1f
	mov w0, #255
1:	ret
	.size OUTLINED_FUNCTION_2, .-OUTLINED_FUNCTION_2

	.type OUTLINED_FUNCTION_3, %function
OUTLINED_FUNCTION_3:
	mov w8, #255
	udiv w0, w8, w0
	ret
	.size OUTLINED_FUNCTION_3, .-OUTLINED_FUNCTION_3
