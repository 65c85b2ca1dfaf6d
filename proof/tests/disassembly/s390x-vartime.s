# Every s390x line of variable_time.txt, for the canned disassembly s390x-*-vartime.txt: divides holds
# each form, of general registers, of floating point and of the vector facility; routines calls each
# routine of the table, jumps to one and branches to one; caller calls helper, which divides and calls
# deeper, which takes a square root, calls a routine and calls helper back, each read once; selects
# multiplies and selects, none of which is of variable time.
	.text
	.globl _Z7dividesv
	.type _Z7dividesv, @function
_Z7dividesv:
	d %r2,0(%r3)
	dr %r2,%r3
	dl %r2,0(%r3)
	dlr %r2,%r3
	dlg %r2,0(%r3)
	dlgr %r2,%r3
	dsg %r2,0(%r3)
	dsgr %r2,%r3
	dsgf %r2,0(%r3)
	dsgfr %r2,%r3
	deb %f0,0(%r3)
	debr %f0,%f2
	ddb %f0,0(%r3)
	ddbr %f0,%f2
	dxbr %f0,%f4
	sqeb %f0,0(%r3)
	sqebr %f0,%f2
	sqdb %f0,0(%r3)
	sqdbr %f0,%f2
	sqxbr %f0,%f4
	vfdsb %v0,%v1,%v2
	vfddb %v0,%v1,%v2
	wfdsb %v0,%v1,%v2
	wfddb %v0,%v1,%v2
	wfdxb %v0,%v1,%v2
	vfsqsb %v0,%v1
	vfsqdb %v0,%v1
	wfsqsb %v0,%v1
	wfsqdb %v0,%v1
	wfsqxb %v0,%v1
	br %r14
	.size _Z7dividesv, .-_Z7dividesv

	.globl _Z8routinesv
	.type _Z8routinesv, @function
_Z8routinesv:
	.irp r, __aeabi_idiv, __aeabi_uidiv, __aeabi_idivmod, __aeabi_uidivmod, __aeabi_ldivmod, __aeabi_uldivmod
	brasl %r14,\r
	.endr
	.irp r, __aeabi_fdiv, __aeabi_ddiv, __divsi3, __udivsi3, __modsi3, __umodsi3, __divmodsi4, __udivmodsi4
	brasl %r14,\r
	.endr
	.irp r, __divdi3, __udivdi3, __moddi3, __umoddi3, __divmoddi4, __udivmoddi4
	brasl %r14,\r
	.endr
	.irp r, __divti3, __udivti3, __modti3, __umodti3, __divmodti4, __udivmodti4
	brasl %r14,\r
	.endr
	.irp r, __divsf3, __divdf3, __divtf3, __divkf3, __gcc_qdiv, sqrt, sqrtf, sqrtl
	brasl %r14,\r
	.endr
	jgne __divti3
	jg __udivti3
	.size _Z8routinesv, .-_Z8routinesv

	.irp r, __aeabi_idiv, __aeabi_uidiv, __aeabi_idivmod, __aeabi_uidivmod, __aeabi_ldivmod, __aeabi_uldivmod
	.globl \r
	.type \r, @function
\r:	br %r14
	.size \r, .-\r
	.endr
	.irp r, __aeabi_fdiv, __aeabi_ddiv, __divsi3, __udivsi3, __modsi3, __umodsi3, __divmodsi4, __udivmodsi4
	.globl \r
	.type \r, @function
\r:	br %r14
	.size \r, .-\r
	.endr
	.irp r, __divdi3, __udivdi3, __moddi3, __umoddi3, __divmoddi4, __udivmoddi4
	.globl \r
	.type \r, @function
\r:	br %r14
	.size \r, .-\r
	.endr
	.irp r, __divti3, __udivti3, __modti3, __umodti3, __divmodti4, __udivmodti4
	.globl \r
	.type \r, @function
\r:	br %r14
	.size \r, .-\r
	.endr
	.irp r, __divsf3, __divdf3, __divtf3, __divkf3, __gcc_qdiv, sqrt, sqrtf, sqrtl
	.globl \r
	.type \r, @function
\r:	br %r14
	.size \r, .-\r
	.endr

	.globl _Z6callerv
	.type _Z6callerv, @function
_Z6callerv:
	brasl %r14,_Z6helperi
	brasl %r14,_Z6helperi
	br %r14
	.size _Z6callerv, .-_Z6callerv

	.globl _Z6helperi
	.type _Z6helperi, @function
_Z6helperi:
	dlr %r2,%r3
	brasl %r14,_Z6deeperi
	br %r14
	.size _Z6helperi, .-_Z6helperi

	.globl _Z6deeperi
	.type _Z6deeperi, @function
_Z6deeperi:
	sqdbr %f0,%f0
	brasl %r14,__umoddi3
	brasl %r14,_Z6helperi
	br %r14
	.size _Z6deeperi, .-_Z6deeperi

	.globl _Z7selectsv
	.type _Z7selectsv, @function
_Z7selectsv:
	msr %r2,%r3
	mlgr %r2,%r4
	mdbr %f0,%f2
	vfmdb %v0,%v1,%v2
	locr %r2,%r3,4
	br %r14
	.size _Z7selectsv, .-_Z7selectsv
