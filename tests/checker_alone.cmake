# The checker builds and passes its tests wherever a C++20 compiler does, with or without the proof:
# configured for a target that proof/targets.txt has no row for, the build says so in one line, builds
# the checker, and runs the checker's tests alone, which pass.
#   -DSOURCE=<the project's sources> -DWORK=<an empty directory of its own> -DCOMPILER=<c++> -DGENERATOR=<generator>
file(REMOVE_RECURSE ${WORK})
function(step what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status STREQUAL "0")
        string(REGEX MATCH "[^\n]*[Ee]rror[^\n]*" why "${output}")
        message(FATAL_ERROR "checker_alone: error: the checker's build cannot ${what}: ${status}: ${why}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()
step(configure ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${COMPILER}
     -DSATWARDEN_TRIPLE=sparc64-linux-gnu -DSATWARDEN_UNIT_TESTS=OFF)
if(NOT output MATCHES "No row of proof/targets.txt has the triple sparc64-linux-gnu: the checker alone is built")
    message(FATAL_ERROR "checker_alone: error: the configure step did not say that the proof has no row for the target:\n${output}")
endif()
step(build ${CMAKE_COMMAND} --build ${WORK})
step(list ${CMAKE_CTEST_COMMAND} --test-dir ${WORK} -N)
if(output MATCHES "verdict|branch_scan" OR NOT output MATCHES "program_report")
    message(FATAL_ERROR "checker_alone: error: the tests are not the checker's alone:\n${output}")
endif()
step(test ${CMAKE_CTEST_COMMAND} --test-dir ${WORK} --output-on-failure)
message(STATUS "checker_alone: built and tested without the proof, for a target that targets.txt lacks")
