#!/bin/sh
# Disassembles a program and fails when the machine code of a named kernel holds a conditional jump
# (any j<cc>; jmp, jcxz/jecxz/jrcxz and loop* do not count) or calls out to code that is not scanned.
#
#   branch_scan.sh <objdump> <program> [--sanitized] <kernel>...
#
# --sanitized: the build checks itself at run time, so a conditional jump that leads to a sanitizer's
# report (the report call lies on the path it skips, or where it lands) is that check, not the kernel's.
# One line per finding, naming the kernel and the instruction; one summary line per clean kernel.
set -u
objdump=$1 program=$2
shift 2
sanitized=0
if [ "${1:-}" = --sanitized ]; then
    sanitized=1
    shift
fi

LC_ALL=C "$objdump" -d -C --no-show-raw-insn "$program" | LC_ALL=C awk -v kernels="$*" -v sanitized=$sanitized '
function hex(s,    i, v) {
    sub(/^0x/, "", s)
    v = 0
    for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
    return v
}
function conditional(m) { return m ~ /^j/ && m !~ /^jmp/ && m !~ /^j[er]?cxz$/ }
function report_call(o) { return o ~ /<_*(ubsan_handle|asan_report)_/ }
function first_operand_address(o) { return hex(substr(o, 1, match(o, /[ <]|$/) - 1)) }
# Whether a sanitizer report is called on the path the jump at i skips, or on the path where it lands.
function leads_to_report(i, target,    k) {
    for (k = i + 1; k <= n && at[k] < target; k++)
        if (mnem[k] ~ /^call/ && report_call(ops[k])) return 1
    for (k = 1; k <= n && at[k] != target; k++) ;
    for (; k <= n && mnem[k] !~ /^(jmp|ret)/; k++)
        if (mnem[k] ~ /^call/) return report_call(ops[k])
    return 0
}
function finish(    i, bad, checks, list) {
    if (current == "") return
    found[current] = 1
    bad = 0; checks = 0; list = ""
    for (i = n; i > 0 && mnem[i] !~ /^ret/; i--) ;
    if (i > 0) n = i # what follows the last return is padding
    for (i = 1; i <= n; i++) {
        list = list " " mnem[i]
        if (conditional(mnem[i])) {
            if (sanitized && leads_to_report(i, first_operand_address(ops[i]))) { checks++; continue }
            printf "branch_scan: %s: conditional jump at %x: %s %s\n", fn, at[i], mnem[i], ops[i]
            bad++
        } else if (mnem[i] ~ /^call/ && !(sanitized && report_call(ops[i]))) {
            printf "branch_scan: %s: call at %x: %s %s (code outside the kernel is not scanned)\n", fn, at[i], mnem[i], ops[i]
            bad++
        }
    }
    failures += bad
    if (bad == 0)
        printf "branch_scan: %s: no conditional jump in %d instructions%s:%s\n", fn, n,
               checks == 0 ? "" : checks == 1 ? " (1 sanitizer check)" : " (" checks " sanitizer checks)", list
    current = ""
}
BEGIN { count = split(kernels, wanted, " "); failures = 0 }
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
    split(line, word, /[ \t]+/)
    m = word[1]; o = line
    sub(/^[^ \t]+[ \t]*/, "", o)
    if (m == "bnd" || m == "notrack") { m = word[2]; sub(/^[^ \t]+[ \t]*/, "", o) }
    if (m == "") next
    n++; at[n] = hex(addr); mnem[n] = m; ops[n] = o
    next
}
/^$/ { finish() }
END {
    finish()
    for (w = 1; w <= count; w++)
        if (!(wanted[w] in found)) { printf "branch_scan: %s: no machine code in the program\n", wanted[w]; failures++ }
    exit failures > 0
}'
