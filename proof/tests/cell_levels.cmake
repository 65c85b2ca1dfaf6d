# The level of each unit of the proof's programs, as its compile command gives it (the last -O): what the
# build proves at the build's level, the rest (the harness) at the build type's, but -O2 where that is
# -O0, so that the build's key names the level of every body that its verdict reads. In a cell of the
# matrix the level is SATWARDEN_LEVEL's; in a Debug build -O0. A set whose kernel no source defines
# strongly (a template of its header: sets/matching) has kernel_code's own unit at the level, since it
# emits that kernel's body.
#   cmake -DSOURCE=<project> -DWORK=<a directory of its own> -DCOMPILER=<c++> -DGENERATOR=<generator> -P cell_levels.cmake
cmake_minimum_required(VERSION 3.25)
set(checker -DSATWARDEN_KERNELS=${SOURCE}/kernels)
set(matching -DSATWARDEN_KERNELS=${SOURCE}/proof/tests/sets/matching)
set(cell "-DCMAKE_BUILD_TYPE=Matrix@-DCMAKE_CXX_FLAGS_MATRIX=-O2@-DSATWARDEN_LEVEL=-O0")
# <build>|<its options, a @ apart>: configured in turn in one folder, as the matrix's cells are, each
# with every option that decides its levels
set(builds
    "a cell at -O0|${checker}@${cell}"
    "a cell at -O0 of sets/matching|${matching}@${cell}"
    "Debug|${checker}@-DCMAKE_BUILD_TYPE=Debug@-DSATWARDEN_LEVEL=")
# <build>|<unit, as its path ends>|<level>
set(cases
    "a cell at -O0|kernels/less0.cpp|-O0"
    "a cell at -O0|driver/check.cpp|-O0"
    "a cell at -O0|driver/main.cpp|-O0"
    "a cell at -O0|kernel_set_loops/saturation.cpp|-O0"
    "a cell at -O0|proof/target/fixtures.cpp|-O0"
    "a cell at -O0|driver/value_table.cpp|-O2"
    "a cell at -O0|proof/target/kernel_code.cpp|-O2"
    "a cell at -O0|proof/target/kernel_loops.cpp|-O2"
    "a cell at -O0 of sets/matching|matching.cpp|-O0"
    "a cell at -O0 of sets/matching|kernel_set_loops/matching.cpp|-O0"
    "a cell at -O0 of sets/matching|proof/target/kernel_code.cpp|-O0"
    "a cell at -O0 of sets/matching|proof/target/kernel_loops.cpp|-O2"
    "Debug|kernels/saturation.cpp|-O0"
    "Debug|kernel_set_loops/less0.cpp|-O0"
    "Debug|proof/target/fixtures.cpp|-O0"
    "Debug|proof/target/kernel_code.cpp|-O2"
    "Debug|proof/target/kernel_loops.cpp|-O2")
set(wrong 0)
file(REMOVE_RECURSE ${WORK})
foreach(build IN LISTS builds)
    string(REPLACE "|" ";" fields "${build}")
    list(GET fields 0 name)
    list(GET fields 1 options)
    string(REPLACE "@" ";" options "${options}")
    file(REMOVE ${WORK}/compile_commands.json)
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${COMPILER}
                            -DSATWARDEN_UNIT_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON ${options}
                    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cell_levels: error: ${name}: the configure step failed:\n${output}")
    endif()
    file(READ ${WORK}/compile_commands.json commands)
    string(JSON count LENGTH "${commands}")
    math(EXPR last "${count} - 1")
    foreach(case IN LISTS cases)
        string(REPLACE "|" ";" fields "${case}")
        list(GET fields 0 of)
        list(GET fields 1 unit)
        list(GET fields 2 expected)
        if(NOT of STREQUAL name)
            continue()
        endif()
        # the last -O of the command of the one unit whose file ends so (none: not there)
        set(level "")
        foreach(i RANGE ${last})
            string(JSON file GET "${commands}" ${i} file)
            if(file MATCHES "/${unit}$")
                string(JSON command GET "${commands}" ${i} command)
                string(REGEX MATCHALL " -O[0-9sgz]*" levels "${command}")
                set(level -O0) # the compiler's own, where no flag names one
                if(levels)
                    list(POP_BACK levels level)
                    string(STRIP "${level}" level)
                endif()
            endif()
        endforeach()
        if(NOT level STREQUAL expected)
            message(NOTICE "cell_levels: error: ${name}: ${unit} is compiled at \"${level}\", not ${expected}")
            math(EXPR wrong "${wrong} + 1")
        endif()
    endforeach()
endforeach()
if(wrong)
    message(FATAL_ERROR "cell_levels: error: ${wrong} units are compiled at another level than they must be")
endif()
message(STATUS "cell_levels: what a build proves is compiled at its level, the harness at its build type's or -O2")
