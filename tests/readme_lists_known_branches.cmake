# The README's table of targets names exactly the branches that known_branches.txt lists: each listed
# "<kernel> <instruction>" as `kernel` `instruction` on a row of the table, and nothing else there.
#   -DREADME=<file> -DKNOWN=<file>
file(STRINGS "${KNOWN}" rows REGEX "^[^#]")
set(listed "")
foreach(row IN LISTS rows)
    string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
    list(POP_FRONT fields configuration kernel)
    foreach(instruction IN LISTS fields)
        list(APPEND listed "${kernel} ${instruction}")
    endforeach()
endforeach()

file(STRINGS "${README}" table REGEX "^\\|.*\\*\\*no\\*\\*")
set(shown "")
foreach(line IN LISTS table)
    string(REGEX MATCHALL "`[a-z0-9_]+` `[a-z.]+`" pairs "${line}")
    foreach(pair IN LISTS pairs)
        string(REPLACE "`" "" pair "${pair}")
        list(APPEND shown "${pair}")
    endforeach()
endforeach()

list(SORT listed)
list(SORT shown)
if(NOT listed STREQUAL shown)
    message(FATAL_ERROR "README shows [${shown}], known_branches.txt lists [${listed}]")
endif()
