# The README's table of targets names exactly the branches that known_branches.txt lists: each listed
# finding as `kernel` `instruction` on a row of the table, and nothing else there.
#   -DREADME=<file> -DKNOWN=<file>
include(${CMAKE_CURRENT_LIST_DIR}/known_branches.cmake)
known_branches("${KNOWN}" listed)

file(STRINGS "${README}" table REGEX "^\\|.*\\*\\*no\\*\\*")
set(shown "")
foreach(line IN LISTS table)
    string(REGEX MATCHALL "`[a-z0-9_]+` `[a-z.]+`" pairs "${line}")
    foreach(pair IN LISTS pairs)
        string(REGEX REPLACE "`([^`]+)` `([^`]+)`" "\\1:\\2" pair "${pair}")
        list(APPEND shown "${pair}")
    endforeach()
endforeach()

list(SORT listed)
list(SORT shown)
if(NOT listed STREQUAL shown)
    message(FATAL_ERROR "README shows [${shown}], known_branches.txt lists [${listed}]")
endif()
