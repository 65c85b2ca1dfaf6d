# Every x86 string instruction with each repeat prefix, for the canned disassembly x86-*-rep*.txt: a
# repeated string instruction loops, as often as %ecx (and for cmps and scas the flags) say, so each is
# a finding; then the same instructions unrepeated, and returns and jumps whose rep, repz or bnd
# prefix only pads them, none of which is: a return ends what the scan reads of a function, so padded
# holds the second. Assembled --32, and --64 --defsym X86_64=1 for the q forms.
	.text
	.globl _Z7repeatss
_Z7repeatss:
	rep movsb
	rep movsw
	rep movsl
	rep stosb
	rep stosw
	rep stosl
	rep lodsb
	rep lodsw
	rep lodsl
	rep insb
	rep insw
	rep insl
	rep outsb
	rep outsw
	rep outsl
	repe cmpsb
	repz cmpsw
	repe cmpsl
	repe scasb
	repz scasw
	repz scasl
	repne cmpsb
	repnz cmpsw
	repne cmpsl
	repne scasb
	repnz scasw
	repne scasl
	repne movsb
	repnz stosl
	rep stos %al,%es:(%edi)
.ifdef X86_64
	rep movsq
	rep stosq
	rep lodsq
	repe cmpsq
	repne scasq
.endif
	ret

	.globl _Z10unrepeateds
_Z10unrepeateds:
	movsb
	stosl
	lodsw
	cmpsb
	scasl
	insb
	outsl
	bnd jmp 1f
1:	pause
	rep ret

	.globl _Z6paddeds
_Z6paddeds:
	.byte 0xf2, 0xc3
