# Merges the rows files of this folder, as separate runs of the matrix wrote them, and checks the grids
# that come of them against expected.txt, byte for byte, and the status: a cell of each run, a build in
# both whose findings join, a wrong result and a branch that runs one path, a build that broke, one that
# timed out and one that no witness watched, each with its line of why, a compiler's failure of the
# checker's failures.txt beside a cell that ran, and one that it does not list.
# The merge fails, for the builds that did not pass, each named on one line.
#   cmake -DPYTHON=<python3> -P check.cmake
execute_process(COMMAND ${PYTHON} -B ${CMAKE_CURRENT_LIST_DIR}/../../matrix.py --merge ${CMAKE_CURRENT_LIST_DIR}/first.rows
                        ${CMAKE_CURRENT_LIST_DIR}/second.rows
                OUTPUT_VARIABLE grids RESULT_VARIABLE status)
file(READ ${CMAKE_CURRENT_LIST_DIR}/expected.txt expected)
if(NOT status EQUAL 1 OR NOT grids STREQUAL expected)
    message(FATAL_ERROR "rows_merge: error: matrix.py --merge stopped with status ${status}, not 1, or printed\n${grids}")
endif()
# A rows file that is not there is one line.
execute_process(COMMAND ${PYTHON} -B ${CMAKE_CURRENT_LIST_DIR}/../../matrix.py --merge ${CMAKE_CURRENT_LIST_DIR}/none.rows
                OUTPUT_VARIABLE out ERROR_VARIABLE error RESULT_VARIABLE status)
if(status EQUAL 0 OR NOT error MATCHES "^rows: error: [^\n]*none.rows: no such rows file\n$")
    message(FATAL_ERROR "rows_merge: error: a missing rows file: status ${status}, and\n${out}${error}")
endif()
message(STATUS "rows_merge: the grids of two runs' rows files are those of expected.txt")
