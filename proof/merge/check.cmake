# Merges the rows files of this folder, as separate runs of the matrix wrote them, and checks the grids
# that come of them against expected.txt: a cell of each run, a build in both whose findings join, a
# build that failed without a finding, a compiler's failure of the checker's failures.txt beside a cell
# that ran.
#   cmake -DPYTHON=<python3> -P check.cmake
execute_process(COMMAND ${PYTHON} -B ${CMAKE_CURRENT_LIST_DIR}/../matrix.py --merge ${CMAKE_CURRENT_LIST_DIR}/first.rows
                        ${CMAKE_CURRENT_LIST_DIR}/second.rows
                OUTPUT_VARIABLE grids RESULT_VARIABLE status)
file(READ ${CMAKE_CURRENT_LIST_DIR}/expected.txt expected)
if(NOT status EQUAL 0 OR NOT grids STREQUAL expected)
    message(FATAL_ERROR "rows_merge: error: matrix.py --merge stopped with status ${status}, or printed\n${grids}")
endif()
message(STATUS "rows_merge: the grids of two runs' rows files are those of expected.txt")
