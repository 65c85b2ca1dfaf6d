# WebAssembly for WASI, built by clang++ --target=wasm32-wasi over Debian's wasi-libc and the WASI
# libc++ of LLVM 14 (the only one Debian 12 has), and run under Node.js (cmake/wasi-run.mjs).
#   [-DCMAKE_CXX_COMPILER=<compiler>]  by default clang++; clang++-16 compiles over the same libc++
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(SATWARDEN_TRIPLE wasm32-wasi)

if(NOT CMAKE_CXX_COMPILER)
    set(CMAKE_CXX_COMPILER clang++)
endif()
set(CMAKE_CXX_COMPILER_TARGET ${SATWARDEN_TRIPLE})
# Each clang++ looks for the libc++ of its own version; LLVM 14's is the one there is.
set(CMAKE_CXX_FLAGS_INIT "-stdlib++-isystem /usr/include/wasm32-wasi/c++/v1")
set(SATWARDEN_TARGET_FLAGS "")
# No shared libraries, so CMake's checks link plain programs.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_OBJDUMP wasm-objdump CACHE FILEPATH "")

find_program(NODE NAMES node nodejs)
if(NODE)
    # Node.js warns on standard error that its WASI is experimental; before version 20 (Debian 12 has
    # 18) it also wants a flag for it.
    set(CMAKE_CROSSCOMPILING_EMULATOR
        "${NODE};--no-warnings;--experimental-wasi-unstable-preview1;${CMAKE_CURRENT_LIST_DIR}/wasi-run.mjs")
endif()
