# Linux on another CPU, cross-built with Debian's GNU toolchain for SATWARDEN_TRIPLE: by its g++, or
# with SATWARDEN_COMPILER=clang by clang++ --target over the same headers and libraries. The programs
# are linked static, so they run under qemu-user (or, for i686, natively) without the target's loader.
#   -DSATWARDEN_TRIPLE=aarch64-linux-gnu|arm-linux-gnueabihf|riscv64-linux-gnu|s390x-linux-gnu|i686-linux-gnu
#   -DSATWARDEN_COMPILER=gcc|clang
#   [-DSATWARDEN_MACHINE_FLAGS=...]  flags that choose the target's instruction set
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SATWARDEN_TRIPLE SATWARDEN_COMPILER SATWARDEN_MACHINE_FLAGS)
string(REGEX MATCH "^[^-]+" arch "${SATWARDEN_TRIPLE}")
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${arch})

set(linker "")
if(SATWARDEN_COMPILER STREQUAL clang)
    set(CMAKE_C_COMPILER clang)
    set(CMAKE_CXX_COMPILER clang++)
    set(CMAKE_C_COMPILER_TARGET ${SATWARDEN_TRIPLE})
    set(CMAKE_CXX_COMPILER_TARGET ${SATWARDEN_TRIPLE})
    if(arch STREQUAL arm)
        # GNU ld's LLVM plugin crashes on ARM code with debug information, so CMake finds no link-time
        # optimisation there; lld links it.
        set(linker "-fuse-ld=lld")
    elseif(arch STREQUAL riscv64)
        set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/riscv64-clang-lto.cmake)
    endif()
else()
    set(CMAKE_C_COMPILER ${SATWARDEN_TRIPLE}-gcc)
    set(CMAKE_CXX_COMPILER ${SATWARDEN_TRIPLE}-g++)
endif()
# Both compilers' code is read by the target's own GNU disassembler.
set(CMAKE_OBJDUMP ${SATWARDEN_TRIPLE}-objdump CACHE FILEPATH "")

# A static program is not position independent; as PIE code, i686 would call out of every kernel at
# -O0 to find its own address.
set(CMAKE_C_FLAGS_INIT "-fno-pie ${SATWARDEN_MACHINE_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "-fno-pie ${SATWARDEN_MACHINE_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static ${linker}")

set(CMAKE_FIND_ROOT_PATH /usr/${SATWARDEN_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT arch STREQUAL i686)
    find_program(QEMU qemu-${arch})
    if(QEMU)
        set(CMAKE_CROSSCOMPILING_EMULATOR "${QEMU}")
    endif()
endif()
