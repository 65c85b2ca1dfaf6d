# Included by the toolchain files: the compiler given wins, by default <gcc>; SATWARDEN_COMPILER=clang
# picks Debian's default clang++. CMake's own checks see the choice as SATWARDEN_CXX, which the
# toolchain files pass on to them. The C compiler, for GoogleTest and a kernel set's C sources, is the
# C++ compiler's namesake.
#   satwarden_compiler(<gcc>)
macro(satwarden_compiler gcc)
    if(NOT CMAKE_CXX_COMPILER AND SATWARDEN_CXX)
        set(CMAKE_CXX_COMPILER ${SATWARDEN_CXX})
    elseif(NOT CMAKE_CXX_COMPILER AND SATWARDEN_COMPILER STREQUAL clang)
        set(CMAKE_CXX_COMPILER clang++)
    elseif(NOT CMAKE_CXX_COMPILER)
        set(CMAKE_CXX_COMPILER ${gcc})
    endif()
    set(SATWARDEN_CXX ${CMAKE_CXX_COMPILER})
    if(NOT CMAKE_C_COMPILER)
        satwarden_c_compiler_of(CMAKE_C_COMPILER ${CMAKE_CXX_COMPILER})
    endif()
endmacro()

# The C compiler beside a C++ compiler, its namesake by Debian's names: clang-16 beside clang++-16, gcc-12
# beside g++-12, aarch64-linux-gnu-gcc-12 beside aarch64-linux-gnu-g++-12; unset for a name without one
# (c++). proof/kernel_set.cmake asks too, for a kernel set's C sources.
#   satwarden_c_compiler_of(<variable> <c++ compiler>)
function(satwarden_c_compiler_of variable cxx)
    string(REGEX REPLACE "clang\\+\\+([^/]*)$" "clang\\1" c "${cxx}")
    string(REGEX REPLACE "g\\+\\+([^/]*)$" "gcc\\1" c "${c}")
    if(c STREQUAL cxx)
        unset(${variable} PARENT_SCOPE)
    else()
        set(${variable} ${c} PARENT_SCOPE)
    endif()
endfunction()
