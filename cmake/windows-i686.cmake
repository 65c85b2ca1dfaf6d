# The 32-bit x86 Windows console program, cross-built with Debian's MinGW-w64 and tested under wine:
# by its g++, or by clang++ --target=i686-w64-mingw32 over the same headers and libraries. The posix
# thread model, whose C++ runtime has std::mutex, which GoogleTest needs.
#   [-DCMAKE_CXX_COMPILER=<compiler>]  by default i686-w64-mingw32-g++-posix; clang++ or clang++-15...
#   [-DSATWARDEN_COMPILER=clang]       clang++ of Debian's default version, for CMAKE_CXX_COMPILER unset
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SATWARDEN_COMPILER SATWARDEN_CXX)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(triple i686-w64-mingw32)
set(SATWARDEN_TRIPLE ${triple})

include(${CMAKE_CURRENT_LIST_DIR}/compiler.cmake)
satwarden_compiler(${triple}-g++-posix)

if(CMAKE_CXX_COMPILER MATCHES "clang")
    set(CMAKE_C_COMPILER_TARGET ${triple})
    set(CMAKE_CXX_COMPILER_TARGET ${triple})
    # clang 14 looks for the GCC runtime in lib/gcc/<triple>/<version>, and Debian names the version
    # directory after the thread model (12-posix): a sysroot of links lays it out as clang expects.
    file(GLOB runtime LIST_DIRECTORIES true /usr/lib/gcc/${triple}/*-posix)
    if(NOT runtime)
        message(FATAL_ERROR "no MinGW-w64 runtime in /usr/lib/gcc/${triple}/*-posix: install g++-mingw-w64-i686")
    endif()
    list(GET runtime 0 runtime)
    get_filename_component(version ${runtime} NAME)
    string(REGEX REPLACE "-posix$" "" version ${version})
    set(CMAKE_SYSROOT ${CMAKE_BINARY_DIR}/mingw-sysroot)
    file(MAKE_DIRECTORY ${CMAKE_SYSROOT}/lib/gcc/${triple})
    file(CREATE_LINK ${runtime} ${CMAKE_SYSROOT}/lib/gcc/${triple}/${version} SYMBOLIC)
    file(CREATE_LINK /usr/${triple} ${CMAKE_SYSROOT}/${triple} SYMBOLIC)
    # GNU ld cannot join clang's link-time code; lld can, and links MinGW programs alike.
    set(linker "-fuse-ld=lld -pthread")
else()
    set(linker "")
endif()
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_OBJDUMP ${triple}-objdump CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every Windows since 8 requires SSE2, and so does the platform's own compiler by default (/arch:SSE2):
# with it the checker's scan of a block vectorises.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
# The flags that make the target what proof/targets.txt names, and no choice of a user's.
set(SATWARDEN_TARGET_FLAGS "-msse2 -mfpmath=sse")
# The C++ runtime linked in, so that the .exe needs no DLL beyond those of Windows itself.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static ${linker}")

# wine, as proof/targets.txt names it.
include(${CMAKE_CURRENT_LIST_DIR}/target_row.cmake)
satwarden_target_row(${triple})
find_program(WINE ${SATWARDEN_RUNS})
if(WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${WINE}")
endif()
