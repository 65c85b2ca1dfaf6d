# The level of each unit of a cell of the matrix, as its compile command gives it (the last -O): what the
# cell proves at the cell's level (SATWARDEN_LEVEL), the rest at the build type's, so that the cell's key
# names the level of every body that its verdict reads. A set whose kernel no source defines strongly (a
# template of its header: sets/matching) has kernel_code's own unit at the level, since it emits that
# kernel's body.
#   cmake -DSOURCE=<project> -DWORK=<a directory of its own> -DCOMPILER=<c++> -DGENERATOR=<generator> -P cell_levels.cmake
cmake_minimum_required(VERSION 3.25)
# <kernel set>|<unit, as its path ends>|<level>, for a cell at -O0 of a build type at -O2
set(checker ${SOURCE}/kernels)
set(matching ${SOURCE}/proof/tests/sets/matching)
set(cases
    "${checker}|kernels/less0.cpp|-O0"
    "${checker}|driver/check.cpp|-O0"
    "${checker}|driver/main.cpp|-O0"
    "${checker}|kernel_set_loops/saturation.cpp|-O0"
    "${checker}|proof/target/fixtures.cpp|-O0"
    "${checker}|driver/value_table.cpp|-O2"
    "${checker}|proof/target/kernel_code.cpp|-O2"
    "${checker}|proof/target/kernel_loops.cpp|-O2"
    "${matching}|matching.cpp|-O0"
    "${matching}|kernel_set_loops/matching.cpp|-O0"
    "${matching}|proof/target/kernel_code.cpp|-O0"
    "${matching}|proof/target/kernel_loops.cpp|-O2")
set(wrong 0)
set(configured "")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 kernels)
    list(GET fields 1 unit)
    list(GET fields 2 expected)
    cmake_path(GET kernels FILENAME name)
    set(build ${WORK}/${name})
    if(NOT kernels IN_LIST configured)
        file(REMOVE_RECURSE ${build})
        execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${build} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${COMPILER}
                                -DSATWARDEN_KERNELS=${kernels} -DSATWARDEN_UNIT_TESTS=OFF -DCMAKE_BUILD_TYPE=Matrix
                                -DCMAKE_CXX_FLAGS_MATRIX=-O2 -DSATWARDEN_LEVEL=-O0 -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
                        OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "cell_levels: error: ${name}: the configure step failed:\n${output}")
        endif()
        file(READ ${build}/compile_commands.json commands_${name})
        list(APPEND configured ${kernels})
    endif()
    # the command of the one unit whose file ends so
    string(JSON count LENGTH "${commands_${name}}")
    math(EXPR last "${count} - 1")
    set(level "")
    foreach(i RANGE ${last})
        string(JSON file GET "${commands_${name}}" ${i} file)
        if(file MATCHES "/${unit}$")
            string(JSON command GET "${commands_${name}}" ${i} command)
            string(REGEX MATCHALL " -O[0-9sgz]*" levels "${command}")
            list(POP_BACK levels level)
            string(STRIP "${level}" level)
        endif()
    endforeach()
    if(NOT level STREQUAL expected)
        message(NOTICE "cell_levels: error: ${name}: ${unit} is compiled at \"${level}\", not ${expected}")
        math(EXPR wrong "${wrong} + 1")
    endif()
endforeach()
if(wrong)
    message(FATAL_ERROR "cell_levels: error: ${wrong} units of a cell at -O0 are compiled at another level")
endif()
message(STATUS "cell_levels: what a cell proves is compiled at its level, the rest at its build type's")
