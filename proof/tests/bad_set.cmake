# A bad kernel set (bad_sets/<case>), which the configure step must stop for with the one line that
# bad_sets/expected.txt gives it, before anything is built or run. A case's options.txt, where it has
# one, gives more options of its configure step, one a line (a C compiler that is not there), and the
# case configures a folder of its own, <directory>/<case>, anew; the others configure one folder in
# turn, <directory>/shared, as a user configures a build folder again for another set, so that the
# compiler is found once (the tests hold a lock of that folder).
#   cmake -DSOURCE=<project> -DBUILD=<directory> -DCASE=<case> [-DCOMPILER=<c++>] -P bad_set.cmake
set(folder ${SOURCE}/proof/tests/bad_sets/${CASE})
file(STRINGS ${SOURCE}/proof/tests/bad_sets/expected.txt rows REGEX "^${CASE} ")
list(LENGTH rows count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "bad_set: error: ${CASE}: bad_sets/expected.txt has ${count} lines for it")
endif()
string(REGEX REPLACE "^${CASE} +" "" expected "${rows}")
string(REPLACE "<folder>" "${folder}" expected "${expected}")

set(options "")
if(EXISTS ${folder}/options.txt)
    file(STRINGS ${folder}/options.txt options)
    set(BUILD ${BUILD}/${CASE})
    file(REMOVE_RECURSE ${BUILD})
else()
    set(BUILD ${BUILD}/shared)
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -DSATWARDEN_KERNELS=${folder} -DCMAKE_CXX_COMPILER=${COMPILER}
                        -DSATWARDEN_UNIT_TESTS=OFF ${options}
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
string(REGEX MATCHALL "(kernel set|tables): error: [^\n]*" said "${output}")
list(LENGTH said lines)
if(status EQUAL 0)
    file(REMOVE_RECURSE ${BUILD}) # (so that the next case does not find its build)
    message(FATAL_ERROR "bad_set: error: ${CASE}: the configure step went on")
elseif(NOT lines EQUAL 1 OR NOT said STREQUAL expected)
    message(FATAL_ERROR "bad_set: error: ${CASE}: the configure step said\n${said}\nwhere it must say\n${expected}")
elseif(EXISTS ${BUILD}/build.ninja OR EXISTS ${BUILD}/Makefile)
    message(FATAL_ERROR "bad_set: error: ${CASE}: the configure step wrote a build")
endif()
message(STATUS "bad_set: ${CASE}: ${said}")
