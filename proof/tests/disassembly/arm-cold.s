@ Blocks laid out anywhere, and literal pools, for the canned disassembly arm-gnu-cold.txt and
@ arm-llvm-cold.txt: the scan reads every instruction that runs from a body's entry, wherever it lies,
@ and nothing else. jumped jumps past its return to a block that branches; nested branches to a cold
@ block that branches again; divided divides only in a cold block; aborts calls a function that does
@ not return, right before its literal pool, and thumb_aborts the same in Thumb-2, where a nop aligns
@ the pool: no pool is read, nor the divide after a return that nothing reaches.
	.syntax unified
	.arch armv7ve
	.text
	.arm
	.globl _Z6jumpedi
	.type _Z6jumpedi, %function
_Z6jumpedi:
	b 2f
1:	bx lr
2:	tst r0, #256
	bne 3f
	add r0, r0, #1
	b 1b
3:	sub r0, r0, #1
	b 1b
	.size _Z6jumpedi, .-_Z6jumpedi

	.globl _Z6nestedi
	.type _Z6nestedi, %function
_Z6nestedi:
	cmp r0, #0
	blt 2f
1:	bx lr
2:	cmn r0, #100
	blt 3f
	rsb r0, r0, #0
	b 1b
3:	mov r0, #0
	b 1b
	.size _Z6nestedi, .-_Z6nestedi

	.globl _Z7dividedii
	.type _Z7dividedii, %function
_Z7dividedii:
	cmp r1, #0
	bne 2f
1:	bx lr
2:	sdiv r0, r0, r1
	b 1b
	sdiv r0, r0, r2
	.size _Z7dividedii, .-_Z7dividedii

	.globl _Z6abortsi
	.type _Z6abortsi, %function
_Z6abortsi:
	cmp r0, #0
	blt 2f
	ldr r0, 3f
	bx lr
2:	bl abort
3:	.word 0x12345678
	.size _Z6abortsi, .-_Z6abortsi

	.thumb
	.globl _Z12thumb_abortsi
	.type _Z12thumb_abortsi, %function
	.thumb_func
_Z12thumb_abortsi:
	cmp r0, #0
	blt 2f
	ldr r0, 3f
	bx lr
	nop
2:	bl abort
	.align 2
3:	.word 0x12345678
	.size _Z12thumb_abortsi, .-_Z12thumb_abortsi

	.arm
	.globl abort
	.type abort, %function
abort:
	udf #0
	.size abort, .-abort
