# A build's key, as its configure step works it out (build.cmake), for a table of builds: the level is
# the last -O of all its flags, the machine flags' too, then a cell's SATWARDEN_LEVEL, which its proven
# units take last, and a build that links with link-time optimisation says -flto, so that no two builds
# of other code share a key.
#   cmake -DSOURCE=<project> -DWORK=<a directory of its own> -DCOMPILER=<c++> -DGENERATOR=<generator> -P build_key.cmake
execute_process(COMMAND ${COMPILER} -dumpversion OUTPUT_VARIABLE compiler_version OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX MATCH "^[0-9]+" compiler_version "${compiler_version}")
if(COMPILER MATCHES "clang")
    set(compiler clang-${compiler_version})
else()
    set(compiler gcc-${compiler_version})
endif()
# <case>|<its options, a @ apart>|<its key>. The cases configure one folder in turn, as the matrix's cells
# do, so that each key is worked out again from the options of its case; each gives those that the one
# before it set and it does not use, empty.
set(cases
    "release|-DCMAKE_BUILD_TYPE=Release|x86-64 -flto ${compiler} -O3 on"
    "a level among the machine flags|-DCMAKE_BUILD_TYPE=Release@-DSATWARDEN_MACHINE_FLAGS=-march=x86-64-v2 -O0|x86-64 -march=x86-64-v2,-flto ${compiler} -O0 on"
    "a cell|-DCMAKE_BUILD_TYPE=Matrix@-DCMAKE_CXX_FLAGS_MATRIX=-O2|x86-64 - ${compiler} -O2 on"
    "a cell's level on what it proves|-DCMAKE_BUILD_TYPE=Matrix@-DCMAKE_CXX_FLAGS_MATRIX=-O2@-DSATWARDEN_LEVEL=-Os|x86-64 - ${compiler} -Os on"
    "a cell's level after the machine flags'|-DCMAKE_BUILD_TYPE=Matrix@-DSATWARDEN_MACHINE_FLAGS=-march=x86-64-v2 -O3@-DSATWARDEN_LEVEL=-O1|x86-64 -march=x86-64-v2 ${compiler} -O1 on")
set(cleared -DSATWARDEN_MACHINE_FLAGS= -DSATWARDEN_LEVEL= -DCMAKE_CXX_FLAGS_MATRIX=)
set(wrong 0)
file(REMOVE_RECURSE ${WORK})
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 options)
    list(GET fields 2 expected)
    string(REPLACE "@" ";" options "${options}")
    file(REMOVE ${WORK}/proof/build_key.txt)
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${COMPILER}
                            -DSATWARDEN_UNIT_TESTS=OFF ${cleared} ${options}
                    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
    set(key "")
    if(EXISTS ${WORK}/proof/build_key.txt)
        file(STRINGS ${WORK}/proof/build_key.txt key)
    endif()
    if(NOT status EQUAL 0 OR NOT key STREQUAL expected)
        message(NOTICE "build_key: error: ${name}: the key is \"${key}\", not \"${expected}\" (configure step ${status})")
        math(EXPR wrong "${wrong} + 1")
    endif()
endforeach()
if(wrong)
    message(FATAL_ERROR "build_key: error: ${wrong} builds have another key than their flags give")
endif()
message(STATUS "build_key: each build's key is its level, its machine flags and its link-time optimisation")
