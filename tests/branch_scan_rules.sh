#!/bin/sh
# The scan's rules for one ISA on canned disassembly (disassembly/<isa>.txt): its function branches must
# give exactly the findings its "# expect:" line lists, one per instruction, and its function selects none.
#
#   branch_scan_rules.sh <isa>
set -u
here=$(dirname "$0")
canned=$here/disassembly/$1.txt
scan="sh $here/branch_scan.sh $here/disassembly/objdump $canned $1"
expect=$(sed -n 's/^# expect: //p' "$canned")
status=0
$scan --expect "$expect" branches || status=1
$scan selects || status=1
exit $status
