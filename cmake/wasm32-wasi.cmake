# WebAssembly for WASI, built by clang++ --target=wasm32-wasi over Debian's wasi-libc and the WASI
# libc++ of LLVM 14 (the only one Debian 12 has), and run under Node.js (cmake/wasi-run.mjs).
#   [-DCMAKE_CXX_COMPILER=<compiler>]  by default clang++; clang++-16, -19 and -22 compile over the same libc++
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(SATWARDEN_TRIPLE wasm32-wasi)

set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SATWARDEN_CXX)
include(${CMAKE_CURRENT_LIST_DIR}/compiler.cmake)
satwarden_compiler(clang++)
# clang++ 22 takes the name wasm32-wasi for wasm32-wasip1 and warns that it is old; under that new name
# it looks for the headers and libraries in <sysroot>/include/wasm32-wasip1 and lib/wasm32-wasip1,
# which a sysroot of links makes Debian's wasm32-wasi ones.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpversion OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
if(version VERSION_GREATER_EQUAL 22)
    set(CMAKE_C_COMPILER_TARGET wasm32-wasip1)
    set(CMAKE_CXX_COMPILER_TARGET wasm32-wasip1)
    set(CMAKE_SYSROOT ${CMAKE_BINARY_DIR}/wasi-sysroot)
    foreach(dir include lib)
        file(MAKE_DIRECTORY ${CMAKE_SYSROOT}/${dir})
        file(CREATE_LINK /usr/${dir}/${SATWARDEN_TRIPLE} ${CMAKE_SYSROOT}/${dir}/wasm32-wasip1 SYMBOLIC)
    endforeach()
else()
    set(CMAKE_C_COMPILER_TARGET ${SATWARDEN_TRIPLE})
    set(CMAKE_CXX_COMPILER_TARGET ${SATWARDEN_TRIPLE})
endif()
# Each clang++ looks for the libc++ of its own version; LLVM 14's is the one there is.
set(CMAKE_CXX_FLAGS_INIT "-stdlib++-isystem /usr/include/wasm32-wasi/c++/v1")
set(SATWARDEN_TARGET_FLAGS "")
# No shared libraries, so CMake's checks link plain programs.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_OBJDUMP wasm-objdump CACHE FILEPATH "")

# Node.js, as proof/targets.txt names it (Debian's is node, and nodejs too).
include(${CMAKE_CURRENT_LIST_DIR}/target_row.cmake)
satwarden_target_row(${SATWARDEN_TRIPLE})
find_program(NODE NAMES ${SATWARDEN_RUNS} nodejs)
if(NODE)
    # Node.js warns on standard error that its WASI is experimental; before version 20 (Debian 12 has
    # 18) it also wants a flag for it.
    set(CMAKE_CROSSCOMPILING_EMULATOR
        "${NODE};--no-warnings;--experimental-wasi-unstable-preview1;${CMAKE_CURRENT_LIST_DIR}/wasi-run.mjs")
endif()
