#!/bin/sh
# Disassembles a program and reports, for each named kernel, every conditional branch in its machine
# code and every call or jump out of it (code outside the kernel is not scanned). Fails on any such
# finding that is not listed as expected, and on a listed one that is not there any more.
#
#   branch_scan.sh <objdump> <program> <isa> [--sanitized] [--expect "<kernel>:<instruction> ..."] <kernel>...
#
# isa: x86, aarch64, arm (ARM and Thumb-2), riscv or s390x.
# --sanitized: the build checks itself at run time (x86), so a conditional jump that leads to a
# sanitizer's report (the report call lies on the path it skips, or where it lands) is that check.
# --expect: findings known in this build, one kernel:instruction per finding.
# One line per finding, naming the kernel and the instruction; one summary line per clean kernel.
set -u
objdump=$1 program=$2 isa=$3
shift 3
sanitized=0 expect=""
while :; do
    case ${1:-} in
    --sanitized) sanitized=1; shift ;;
    --expect) expect=$2; shift 2 ;;
    *) break ;;
    esac
done

LC_ALL=C "$objdump" -d -C --no-show-raw-insn "$program" |
    LC_ALL=C awk -v isa="$isa" -v kernels="$*" -v expect="$expect" -v sanitized=$sanitized '
BEGIN {
    # What counts, per ISA: regular expressions over "mnemonic operands" as objdump prints them.
    # Conditional moves and selects (cmov, csel/cset, a mov predicated by it, locr) are not branches.
    arm_cc = "(eq|ne|cs|hs|cc|lo|mi|pl|vs|vc|hi|ls|ge|lt|gt|le)"
    s390_cc = "(o|h|p|nle|l|m|nhe|lh|ne|nz|e|z|nlh|he|nl|nm|le|nh|np|no)"
    # conditional branch
    branch["x86"] = "^(jn?[abceglopsz]|jn?[abgl]e|jp[eo]|j[er]?cxz|loopn?[ez]?) "
    branch["aarch64"] = "^(bc?\\.[a-z]+|cbn?z|tbn?z) "
    branch["arm"] = "^((b|bl|bx|blx)" arm_cc "(\\.[nw])?|cbn?z) |^(ldr|ldm[a-z]*|pop|mov|add|sub)" arm_cc "(\\.[nw])? (pc,|.*pc})"
    branch["riscv"] = "^(c\\.)?b(eq|ne|lt|ge|gt|le)[uz]? "
    branch["s390x"] = "^(jg?" s390_cc "|b" s390_cc "r?|bi" s390_cc "|cl?g?[ri][jb]" s390_cc "?|brct[gh]?|bctg?r?|jct[gh]?|brx(h|le)g?|bx(h|le)g?|jx(h|le)g?) |^(brcl?|bcr?|bic) ([1-9]|1[0-4]),"
    # call
    call["x86"] = "^call"
    call["aarch64"] = "^blr?[a-z]* "
    call["arm"] = "^blx?(\\.w)? "
    call["riscv"] = "^(c\\.)?(call|jalr?) "
    call["s390x"] = "^(brasl?|basr?|jasl?) "
    # unconditional jump, which leaves the kernel when it names another symbol
    jump["x86"] = "^jmp "
    jump["aarch64"] = "^b "
    jump["arm"] = "^b(\\.[nw])? "
    jump["riscv"] = "^(c\\.)?(j|tail) "
    jump["s390x"] = "^(jg?|brcl? 15,) "
    # return, after the last of which comes only padding
    ret["x86"] = "^ret"
    ret["aarch64"] = "^ret"
    ret["arm"] = "^(bx lr|pop(\\.w)? .*pc})"
    ret["riscv"] = "^ret"
    ret["s390x"] = "^br %r14"
    if (!(isa in branch)) { print "branch_scan: no rules for ISA " isa; exit 2 }

    count = split(kernels, wanted, " ")
    listed = split(expect, e, " ")
    for (i = 1; i <= listed; i++) known[e[i]]++
    failures = 0
}
function hex(s,    i, v) {
    sub(/^0x/, "", s)
    v = 0
    for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
    return v
}
function report_call(o) { return o ~ /<_*(ubsan_handle|asan_report)_/ }
function first_operand_address(o) { return hex(substr(o, 1, match(o, /[ <]|$/) - 1)) }
# Whether a sanitizer report is called on the path the jump at i skips, or on the path where it lands.
function leads_to_report(i, target,    k) {
    for (k = i + 1; k <= n && at[k] < target; k++)
        if (text[k] ~ call[isa] && report_call(ops[k])) return 1
    for (k = 1; k <= n && at[k] != target; k++) ;
    for (; k <= n && mnem[k] !~ /^(jmp|ret)/; k++)
        if (text[k] ~ call[isa]) return report_call(ops[k])
    return 0
}
# The symbol an operand names, without its offset: "<less0_neg(short)+0x8>" gives "less0_neg(short)".
function symbol(o,    s) {
    if (!match(o, /<[^>]*>/)) return ""
    s = substr(o, RSTART + 1, RLENGTH - 2)
    sub(/\+0x[0-9a-f]+$/, "", s)
    return s
}
function finding(i, what,    key) {
    key = current ":" mnem[i]
    if (known[key] > 0) {
        known[key]--
        printf "branch_scan: %s: %s at %x: %s %s (known in this build)\n", current, what, at[i], mnem[i], ops[i]
        return
    }
    printf "branch_scan: %s: %s at %x: %s %s\n", current, what, at[i], mnem[i], ops[i]
    bad++
}
function finish(    i, checks, list, found_any) {
    if (current == "") return
    found[current] = 1
    bad = 0; checks = 0; list = ""; found_any = 0
    for (i = n; i > 0 && text[i] !~ ret[isa]; i--) ;
    if (i > 0) n = i
    for (i = 1; i <= n; i++) {
        list = list " " mnem[i]
        if (text[i] ~ branch[isa]) {
            if (sanitized && leads_to_report(i, first_operand_address(ops[i]))) { checks++; continue }
            finding(i, "conditional branch"); found_any = 1
        } else if (text[i] ~ call[isa] && !(sanitized && report_call(ops[i]))) {
            finding(i, "call out of the kernel"); found_any = 1
        } else if (text[i] ~ jump[isa] && symbol(ops[i]) != "" && symbol(ops[i]) != fn) {
            finding(i, "jump out of the kernel"); found_any = 1
        }
    }
    failures += bad
    if (!found_any)
        printf "branch_scan: %s: no conditional branch in %d instructions%s:%s\n", current, n,
               checks == 0 ? "" : checks == 1 ? " (1 sanitizer check)" : " (" checks " sanitizer checks)", list
    current = ""
}
/^[0-9a-f]+ <.*>:$/ {
    finish()
    fn = $0; sub(/^[0-9a-f]+ </, "", fn); sub(/>:$/, "", fn)
    for (w = 1; w <= count; w++)
        if (index(fn, wanted[w] "(") == 1 || fn == wanted[w]) { current = wanted[w]; n = 0 }
    next
}
current != "" && /^ *[0-9a-f]+:/ {
    line = $0; sub(/^ *[0-9a-f]+:[ \t]*/, "", line)
    addr = $1; sub(/:$/, "", addr)
    m = line; sub(/[ \t].*$/, "", m)
    o = line; sub(/^[^ \t]+[ \t]*/, "", o)
    if (m == "bnd" || m == "notrack") { m = o; sub(/[ \t].*$/, "", m); sub(/^[^ \t]+[ \t]*/, "", o) }
    if (m == "" || m ~ /^\./) next # padding and data: .word, .inst, .short
    n++; at[n] = hex(addr); mnem[n] = m; ops[n] = o; text[n] = m " " o
    next
}
/^$/ { finish() }
END {
    finish()
    for (w = 1; w <= count; w++)
        if (!(wanted[w] in found)) { printf "branch_scan: %s: no machine code in the program\n", wanted[w]; failures++ }
    for (key in known)
        for (i = 0; i < known[key]; i++) {
            split(key, part, ":")
            printf "branch_scan: %s: listed %s is not in the machine code any more\n", part[1], part[2]
            failures++
        }
    exit failures > 0
}'
