# Linux on another CPU, cross-built over Debian's GNU toolchain for SATWARDEN_TRIPLE: by its g++, or by
# clang++ --target over the same headers and libraries. The programs are linked static, so they run
# under qemu-user (or, for i686, natively) without the target's loader.
#   -DSATWARDEN_TRIPLE=aarch64-linux-gnu|arm-linux-gnueabihf|powerpc64le-linux-gnu|...  (proof/targets.txt)
#   [-DCMAKE_CXX_COMPILER=<compiler>]  by default <triple>-g++; any g++ or clang++ by name, for example
#                                      <triple>-g++-11 or clang++-15
#   [-DSATWARDEN_COMPILER=clang]       clang++ of Debian's default version, for CMAKE_CXX_COMPILER unset
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SATWARDEN_TRIPLE SATWARDEN_COMPILER SATWARDEN_CXX)
string(REGEX MATCH "^[^-]+" arch "${SATWARDEN_TRIPLE}")
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${arch})

include(${CMAKE_CURRENT_LIST_DIR}/compiler.cmake)
satwarden_compiler(${SATWARDEN_TRIPLE}-g++)
# clang++ reads the target from --target; g++ is built for one, and CMake passes it none.
set(CMAKE_C_COMPILER_TARGET ${SATWARDEN_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${SATWARDEN_TRIPLE})
# Both compilers' code is read by the target's own GNU disassembler.
set(CMAKE_OBJDUMP ${SATWARDEN_TRIPLE}-objdump CACHE FILEPATH "")

# A static program is not position independent; as PIE code, i686 would call out of every kernel at
# -O0 to find its own address.
set(no_pie -fno-pie)
set(target_flags "")
set(linker "")
set(debug_flags "")
if(CMAKE_CXX_COMPILER MATCHES "clang")
    if(SATWARDEN_TRIPLE STREQUAL arm-linux-gnueabi)
        # Debian's armel is ARMv5TE, as its g++ assumes; clang++ would assume ARMv4T. Neither has atomic
        # instructions, and clang++ leaves GoogleTest's atomics to libatomic, which it does not link.
        set(target_flags "-march=armv5te")
        set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "-latomic")
    elseif(arch STREQUAL mips64el)
        # The n64 ABI's code is position independent (-mabicalls); clang++ warns that it ignores -fno-pie.
        set(no_pie "")
    endif()
    if(arch MATCHES "^(arm|mips64el)$")
        # lld joins clang++'s link-time code where GNU ld's LLVM plugin fails: it crashes on ARM code with
        # debug information (so CMake would find no link-time optimisation), and its mips64el programs
        # crash at start.
        set(linker "-fuse-ld=lld")
    endif()
    if(arch STREQUAL mips64el)
        # Debian's mips64el C library does not mark its stack as not executable, so GNU ld makes it
        # executable; lld 22 stops unless told to, so every lld is, as GNU ld is by the objects.
        string(APPEND linker " -Wl,-z,execstack")
    elseif(arch STREQUAL riscv64)
        set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/riscv64-clang-lto.cmake)
        # clang 19's DWARF 5 carries ULEB128 relocations (R_RISCV_SET_ULEB128), on which GNU ld 2.40
        # crashes; DWARF 4 needs none. lld cannot stand in: lld 14 cannot link Debian's rv64gc start files.
        set(debug_flags "-fdebug-default-version=4")
    endif()
endif()
set(CMAKE_C_FLAGS_INIT "${no_pie} ${target_flags} ${debug_flags}")
set(CMAKE_CXX_FLAGS_INIT "${no_pie} ${target_flags} ${debug_flags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static ${linker}")
# The flags that make the target what proof/targets.txt names, and no choice of a user's.
set(SATWARDEN_TARGET_FLAGS "${target_flags}")

set(CMAKE_FIND_ROOT_PATH /usr/${SATWARDEN_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# What runs the programs, as proof/targets.txt names it: the target's qemu-user, or for i686 the build
# machine.
include(${CMAKE_CURRENT_LIST_DIR}/target_row.cmake)
satwarden_target_row(${SATWARDEN_TRIPLE})
if(NOT SATWARDEN_RUNS STREQUAL "-")
    find_program(QEMU ${SATWARDEN_RUNS})
    if(QEMU)
        set(CMAKE_CROSSCOMPILING_EMULATOR "${QEMU}")
    endif()
endif()
