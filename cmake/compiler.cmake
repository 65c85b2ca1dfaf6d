# Included by the toolchain files: the compiler given wins, by default <gcc>; SATWARDEN_COMPILER=clang
# picks Debian's default clang++. CMake's own checks see the choice as SATWARDEN_CXX, which the
# toolchain files pass on to them. The C compiler, for GoogleTest, is the C++ compiler's namesake.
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
        string(REGEX REPLACE "clang\\+\\+" "clang" c_compiler "${CMAKE_CXX_COMPILER}")
        string(REGEX REPLACE "g\\+\\+" "gcc" c_compiler "${c_compiler}")
        set(CMAKE_C_COMPILER ${c_compiler})
    endif()
endmacro()
