# What this build is, as a kernel set's findings.txt knows it (its key): its target (the top-level
# CMakeLists.txt reads its row of proof/targets.txt), the machine flags it adds to its target's own and
# -flto where it links with link-time optimisation, its compiler and version, the level it compiles the
# kernels at (the last -O of its flags, the machine flags' too, as the compiler reads them), and
# whether its kernels are built as shipped, with their mends, or bare. Sets
#   target, isa      the target's name and the ISA whose rules the scan reads
#   build_key        target, machine flags ("-" for none), compiler, level and mends (on, or off for
#                    the bare formulas), as a row of the table
#   level            the level (of what the build proves: SATWARDEN_LEVEL's, where it gives one)
#   type_level       the level of the build type's flags, which the rest of the programs is compiled at
#   sanitized        whether the build checks itself at run time
#   witness          what runs its code for the path witness (qemu-user, Node.js), or nothing
#   flow_witness     the valgrind whose memcheck is the data-flow witness, or nothing
#   flow_options     what the data-flow witness needs besides
#   unwatched_why    where either is nothing that targets.txt names, why
#   witness_options  what the path witness needs besides
#   qemu_plugin      where the build makes qemu's plugin for the witness, if qemu watches it
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
# The level that flags compile at: their last -O, as the compiler reads them (-O is -O1), else -O0.
#   satwarden_level(<variable> <flags>)
function(satwarden_level variable flags)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(level -O0)
    foreach(flag IN LISTS flags)
        if(flag MATCHES "^-O")
            set(level ${flag})
        endif()
    endforeach()
    if(level STREQUAL -O)
        set(level -O1)
    endif()
    set(${variable} ${level} PARENT_SCOPE)
endfunction()
# The level of what the build proves (the kernels, the set's code, the fixtures: proof/CMakeLists.txt's
# at_level), where SATWARDEN_LEVEL gives one, as the matrix's cells do: after the build type's flags, for
# those units alone.
set(SATWARDEN_LEVEL "" CACHE STRING "The level that what the proof proves is compiled at, after the build type's flags (-O0 ... -Og); empty: the build type's")
if(SATWARDEN_LEVEL AND NOT SATWARDEN_LEVEL MATCHES "^-O([0-3sgz]|fast)?$")
    message(FATAL_ERROR " SATWARDEN_LEVEL is ${SATWARDEN_LEVEL}, not a level such as -O2")
endif()
# The flags as the compiler reads them: the build type's after CMAKE_CXX_FLAGS, the machine flags
# (add_compile_options) after both, so that a level among the machine flags is the level, and a level of
# SATWARDEN_LEVEL (a target's own option) after them all.
set(all_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}} ${SATWARDEN_MACHINE_FLAGS} ${SATWARDEN_LEVEL}")
satwarden_level(level "${all_flags}")
satwarden_level(type_level "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}} ${SATWARDEN_MACHINE_FLAGS}")
separate_arguments(flags UNIX_COMMAND "${all_flags}")
set(machine_flags "")
separate_arguments(target_flags UNIX_COMMAND "${SATWARDEN_TARGET_FLAGS}")
foreach(flag IN LISTS flags)
    if(flag MATCHES "^-m" AND NOT flag IN_LIST target_flags AND NOT flag IN_LIST machine_flags)
        list(APPEND machine_flags ${flag})
    endif()
endforeach()
# A build that links with link-time optimisation (the Release builds, CMakeLists.txt, or -flto among the
# flags) makes other code of the same level: the key says so, as the last of its flags.
if(CMAKE_INTERPROCEDURAL_OPTIMIZATION_${build_type} OR CMAKE_INTERPROCEDURAL_OPTIMIZATION OR all_flags MATCHES "(^| )-flto")
    list(APPEND machine_flags -flto)
endif()
string(TOLOWER "${CMAKE_CXX_COMPILER_ID}" compiler)
string(REPLACE gnu gcc compiler "${compiler}")
string(REGEX MATCH "^[0-9]+" version "${CMAKE_CXX_COMPILER_VERSION}")
set(target ${SATWARDEN_TARGET})
set(isa ${SATWARDEN_ISA})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/targets.txt)
list(JOIN machine_flags "," flags_field)
if(NOT flags_field)
    set(flags_field -)
endif()
set(mends on)
if(SATWARDEN_BARE_FORMULAS)
    set(mends off)
endif()
set(build_key ${target} ${flags_field} ${compiler}-${version} ${level} ${mends})

set(sanitized OFF)
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    set(sanitized ON)
endif()

# What runs the build's code for the path witness, as proof/targets.txt names it (watched by), and what
# path_witness.py needs besides: not in a sanitized build, whose shadow memory qemu cannot map, nor
# where the tests' own emulator is missing.
#   qemu-<cpu>        qemu-user, on the cross programs and the native x86 ones alike, with the plugin
#                     that hands the witness each call's path (host/qemu_paths.cpp), which this machine's
#                     C++ compiler builds, for the machine that runs qemu: --plugin <qemu_paths.so>
#   qemu-i386+wine    qemu-i386, running wine's own loader (the i386 Linux programs of wine32-preloader
#                     and wine32), which runs the .exe in qemu's process: --wine <preloader> <loader>
#   node              Node.js, running a copy of the module with the witness's probes (host/wasm_probes.py)
set(witness "")
set(unwatched_why "")
set(witness_options "")
set(qemu_plugin "")
string(REPLACE "+" ";" watched "${SATWARDEN_WATCHED_BY}")
list(POP_FRONT watched tracer)
option(SATWARDEN_WITNESS "Watch the programs with the path witness, where this machine has the target's tracer" ON)
if(NOT SATWARDEN_WITNESS)
    set(unwatched_why "SATWARDEN_WITNESS is OFF")
elseif(sanitized)
    set(unwatched_why "a sanitized build, whose shadow memory qemu cannot map")
elseif(NOT SATWARDEN_RUNS STREQUAL "-" AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(unwatched_why "no ${SATWARDEN_RUNS} runs its programs")
elseif(watched STREQUAL wine)
    find_program(SATWARDEN_WINE_PRELOADER wine-preloader PATHS /usr/lib/wine NO_DEFAULT_PATH)
    find_program(SATWARDEN_WINE_LOADER wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
    set(witness_options --wine ${SATWARDEN_WINE_PRELOADER} ${SATWARDEN_WINE_LOADER})
    if(NOT SATWARDEN_WINE_PRELOADER OR NOT SATWARDEN_WINE_LOADER)
        set(unwatched_why "no wine32-preloader, whose loader qemu runs")
    endif()
endif()
if(tracer MATCHES "^qemu-" AND NOT unwatched_why)
    find_program(SATWARDEN_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH)
    set(qemu_plugin ${CMAKE_CURRENT_BINARY_DIR}/qemu_paths.so)
    list(APPEND witness_options --plugin ${qemu_plugin} --cpus ${SATWARDEN_CPUS})
    if(NOT SATWARDEN_HOST_CXX)
        set(unwatched_why "no C++ compiler for the plugin of ${tracer}")
    endif()
endif()
if(tracer AND NOT unwatched_why)
    find_program(SATWARDEN_TRACER ${tracer})
    if(SATWARDEN_TRACER)
        set(witness ${SATWARDEN_TRACER})
    else()
        set(unwatched_why "no ${tracer}")
    endif()
endif()

# What runs the build's code for the data-flow witness, as proof/targets.txt's flow line names it, and
# what flow_witness.py needs besides: not in a sanitized build, whose shadow memory memcheck cannot keep.
# The programs make memcheck's client requests (memcheck.h, from the build machine's valgrind, whose
# headers serve every architecture valgrind runs on: SATWARDEN_FLOW).
#   valgrind                memcheck on the build machine, of a target that runs there
#   qemu-<cpu>+valgrind:<architecture>
#                           qemu-user, running memcheck of that Debian architecture's valgrind, unpacked
#                           under SATWARDEN_UNPACKED as valgrind-<architecture> (proof/host/unpack.sh):
#                           --qemu <qemu>
set(SATWARDEN_UNPACKED /opt/satwarden CACHE PATH "Where proof/host/unpack.sh unpacks the packages of other architectures")
set(flow_witness "")
set(flow_options "")
set(flow_why "")
set(flow_needs SATWARDEN_VALGRIND SATWARDEN_VALGRIND_INCLUDE SATWARDEN_GNU_OBJCOPY)
if(SATWARDEN_FLOW_BY STREQUAL "-" OR NOT SATWARDEN_WITNESS OR sanitized)
elseif(SATWARDEN_FLOW_BY STREQUAL valgrind)
    find_program(SATWARDEN_VALGRIND valgrind NO_CMAKE_FIND_ROOT_PATH)
    set(flow_why "no valgrind, whose memcheck is the data-flow witness")
elseif(SATWARDEN_FLOW_BY MATCHES "^(qemu-[a-z0-9_]+)\\+valgrind:([a-z0-9]+)$")
    find_program(SATWARDEN_FLOW_QEMU ${CMAKE_MATCH_1} NO_CMAKE_FIND_ROOT_PATH)
    find_program(SATWARDEN_VALGRIND valgrind PATHS ${SATWARDEN_UNPACKED}/valgrind-${CMAKE_MATCH_2}/usr/bin
                 NO_DEFAULT_PATH)
    set(flow_options --qemu ${SATWARDEN_FLOW_QEMU})
    list(APPEND flow_needs SATWARDEN_FLOW_QEMU)
    set(flow_why "no ${CMAKE_MATCH_1} running the valgrind of ${CMAKE_MATCH_2} in ${SATWARDEN_UNPACKED}, whose "
                 "memcheck is the data-flow witness (proof/host/unpack.sh unpacks it)")
else()
    message(FATAL_ERROR "proof/targets.txt: no way to run the data-flow witness by ${SATWARDEN_FLOW_BY}")
endif()
if(flow_why)
    find_path(SATWARDEN_VALGRIND_INCLUDE memcheck.h PATH_SUFFIXES valgrind NO_CMAKE_FIND_ROOT_PATH)
    # GNU objcopy makes the copy without debugging information that memcheck runs (llvm-objcopy 14 stops
    # on a static program's .rela.plt)
    find_program(SATWARDEN_GNU_OBJCOPY NAMES ${SATWARDEN_TRIPLE}-objcopy objcopy
                 NO_CMAKE_FIND_ROOT_PATH)
    set(flow_witness ${SATWARDEN_VALGRIND})
    foreach(needed IN LISTS flow_needs)
        if(NOT ${needed})
            set(flow_witness "")
        endif()
    endforeach()
    if(NOT flow_witness AND unwatched_why)
        string(APPEND unwatched_why "; ${flow_why}")
    elseif(NOT flow_witness)
        set(unwatched_why "${flow_why}")
    endif()
endif()

# The scan's disassembler: the target's objdump, or where -march adds RISC-V extensions (Zbb's max,
# min...), llvm-objdump asked to read them: GNU objdump 2.40 reads each function by the ISA that the
# last mapping symbol before it names, which in a static program is the C library's rv64gc. The
# llvm-objdump is the build's own: clang++'s of its own version, as the compiler names it; for g++,
# Debian's llvm-objdump. Sets
#   scan_objdump, scan_options   the disassembler, and --mattr <features> for it
set(scan_objdump ${CMAKE_OBJDUMP})
set(scan_options "")
if(isa STREQUAL riscv AND machine_flags MATCHES "-march=rv(32|64)[a-z]*_([a-z0-9_]+)")
    string(REPLACE "_" ";" extensions "${CMAKE_MATCH_2}")
    list(TRANSFORM extensions PREPEND +)
    list(JOIN extensions "," features)
    if(CMAKE_CXX_COMPILER_ID STREQUAL Clang)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-prog-name=llvm-objdump
                        OUTPUT_VARIABLE own OUTPUT_STRIP_TRAILING_WHITESPACE)
        find_program(own_objdump NAMES ${own} NO_CACHE)
    else()
        find_program(own_objdump NAMES llvm-objdump NO_CACHE)
    endif()
    if(own_objdump)
        set(scan_objdump ${own_objdump})
        set(scan_options --mattr ${features})
    else()
        message(WARNING "No llvm-objdump of the build's own (clang++'s, or for g++ Debian's llvm): "
                        "GNU objdump cannot read ${features}")
    endif()
endif()

if(witness AND flow_witness)
    set(tools "Branch scan, path witness and data-flow witness")
elseif(witness AND NOT unwatched_why)
    set(tools "Branch scan and path witness")
elseif(witness)
    set(tools "Branch scan and path witness, and no data-flow witness (${unwatched_why}): not watched")
else()
    set(tools "Branch scan, and no path witness (${unwatched_why}): not watched")
endif()
list(JOIN build_key " " shown)
message(STATUS "${tools}: the rows of the kernel set's findings.txt for ${shown}")
# The key, for the matrix's rows of this build (matrix.py).
file(CONFIGURE OUTPUT build_key.txt CONTENT "${shown}\n")
