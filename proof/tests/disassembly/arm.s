@ Every form of the arm rules, for the canned disassembly arm-gnu.txt and arm-llvm.txt: branches and
@ selects in ARM code, thumb_branches and thumb_selects in Thumb-2 (none of the selects counts), and
@ the helpers they call. Some branches land past the jumps that end a path, so that what lies after
@ each is read too.
	.syntax unified
	.text
	.arm
@ every conditional form of one condition, its branch to a label
	.macro conditional cc, label
	b\cc \label
	bl\cc _Z6helperi
	bx\cc lr
	blx\cc r3
	ldr\cc pc, [r1, #4]
	mov\cc pc, lr
	add\cc pc, pc, r0, lsl #2
	sub\cc pc, lr, #4
	pop\cc {r4, pc}
	ldm\cc r1, {r4, r5, pc}
	ldmib\cc r1, {r4, pc}
	ldmda\cc r1, {r4, pc}
	ldmdb\cc r1, {r4, pc}
	svc\cc 0
	.endm
	.globl _Z8branchess
	.type _Z8branchess, %function
_Z8branchess:
1:	conditional eq, 1b
	conditional ne, 3f
	conditional cs, 4f
	conditional cc, 5f
	conditional mi, 6f
	conditional pl, 7f
	.irp cc, vs, vc, hi, ls, ge, lt, gt, le
	conditional \cc, 1b
	.endr
	bl _Z6helperi
	blx _Z12helper_thumbi
	blx r3
	bx r2
3:	mov pc, r1
4:	ldr pc, [r1]
5:	add pc, pc, r0, lsl #2
6:	b _Z6helperi
7:	.inst 0xf7f0a000
	bx lr
	.size _Z8branchess, .-_Z8branchess

	.globl _Z7selectss
	.type _Z7selectss, %function
_Z7selectss:
2:	cmp r0, #0
	movlt r0, #0
	movwgt r0, #255
	usat r0, #8, r0
	bic r0, r0, r0, asr #31
	ldr r3, 3f
	b 13f
13:	mov pc, lr
	nop
3:	.word 0x12345678
	.size _Z7selectss, .-_Z7selectss

	.globl _Z6helperi
	.type _Z6helperi, %function
_Z6helperi:
	ldr pc, [sp], #4
	.size _Z6helperi, .-_Z6helperi

	.thumb
	.globl _Z12helper_thumbi
	.type _Z12helper_thumbi, %function
	.thumb_func
_Z12helper_thumbi:
	bx lr
	.size _Z12helper_thumbi, .-_Z12helper_thumbi

	.globl _Z14thumb_branchess
	.type _Z14thumb_branchess, %function
	.thumb_func
_Z14thumb_branchess:
4:	beq.n 8f
	bne.w 9f
	bhi 10f
	cbz r0, 12f
	cbnz r1, 5f
	b.n 11f
5:	it eq
	bxeq lr
	it ne
	popne {r4, pc}
	.irp cc, eq, ne, cs, cc, mi, pl, vs, vc, hi, ls, ge, lt, gt, le
	it \cc
	ldmia\cc r1, {r4, r5, pc}
	.endr
	it eq
	ldreq pc, [sp], #4
	it gt
	movgt pc, r1
	it le
	blxle r3
	it lt
	svclt 0
	tbb [pc, r0]
8:	tbh [pc, r0, lsl #1]
12:	bl _Z12helper_thumbi
	blx _Z6helperi
	blx r3
	bx r2
9:	mov pc, r1
10:	ldr.w pc, [r1]
11:	b.w _Z12helper_thumbi
	pop.w {r4, r5, pc}
	.size _Z14thumb_branchess, .-_Z14thumb_branchess

	.globl _Z13thumb_selectss
	.type _Z13thumb_selectss, %function
	.thumb_func
_Z13thumb_selectss:
6:	cmp r0, #0
	ite ge
	movge r0, #0
	movlt r0, #1
	it gt
	movwgt r0, #255
	ldr r3, 7f
	b.n 14f
14:	pop {r4, pc}
	.align 2
7:	.word 0x12345678
	.size _Z13thumb_selectss, .-_Z13thumb_selectss
