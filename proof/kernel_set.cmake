# The kernel set that the proof's programs are built from (SATWARDEN_KERNELS, by default kernels/, its
# folder made absolute by the top-level CMakeLists.txt as kernel_set): a folder with kernel_set.hpp,
# which lists its passes, the sources of its kernels (*.cpp, and *.c, compiled as C17 by the C compiler
# beside the build's C++ compiler), and its own findings.txt and failures.txt, each optional. The set's
# list is compiled and linked with its sources, with this build's compilers (set.hpp,
# target/set_listing.cpp), and its tables are checked (tables.py); where either is wrong, the configure
# step stops with one line, "kernel set: error: ..." or "tables: error: ...". Sets
#   kernel_set_includes  where its headers are found: the folder, then kernels/ for value_barrier.hpp
#   kernel_set_library   the library of its sources
#   kernel_set_loops     kernel_set_loops.c, the loops of its kernels in C, for kernel_loops; or nothing
# and writes kernel_set.txt, what the set lists, which the verdict and tables.py read,
# kernel_set_sources.hpp, which includes every C++ source, for kernel_loops, and
# kernel_set_languages.hpp, which says which kernels are in C (target/languages.hpp reads it).
# Each stop is one line, which CMake leaves whole where it begins with a space.
if(NOT IS_DIRECTORY "${kernel_set}")
    message(FATAL_ERROR " kernel set: error: ${SATWARDEN_KERNELS}: no such folder")
elseif(NOT EXISTS "${kernel_set}/kernel_set.hpp")
    message(FATAL_ERROR " kernel set: error: ${SATWARDEN_KERNELS}: no kernel_set.hpp, which lists its passes")
endif()
set(kernel_set_includes ${kernel_set} ${PROJECT_SOURCE_DIR}/kernels)
file(GLOB kernel_set_sources CONFIGURE_DEPENDS ${kernel_set}/*.cpp)
file(GLOB kernel_set_c_sources CONFIGURE_DEPENDS ${kernel_set}/*.c)
file(GLOB kernel_set_headers CONFIGURE_DEPENDS ${kernel_set}/*.hpp ${kernel_set}/*.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kernel_set_headers})

# C, only where the set has C sources: the toolchain's C compiler, else the C++ compiler's namesake
# (gcc-12 beside g++-12, cmake/compiler.cmake), which must be of the C++ compiler's family and version
# and compile at its level, so that the build's key holds for both. The machine flags and the mends
# (add_compile_options) and the project's warnings apply to C as to C++.
if(kernel_set_c_sources)
    list(GET kernel_set_c_sources 0 c_source)
    cmake_path(GET c_source FILENAME c_source)
    include(${PROJECT_SOURCE_DIR}/cmake/compiler.cmake)
    if(NOT CMAKE_C_COMPILER)
        satwarden_c_compiler_of(CMAKE_C_COMPILER ${CMAKE_CXX_COMPILER})
    endif()
    if(CMAKE_C_COMPILER)
        find_program(c_compiler NAMES ${CMAKE_C_COMPILER} NO_CACHE)
    else()
        include(CheckLanguage)
        check_language(C)
        set(c_compiler ${CMAKE_C_COMPILER})
    endif()
    if(NOT c_compiler)
        message(FATAL_ERROR " kernel set: error: ${SATWARDEN_KERNELS}: ${c_source} is C, and this toolchain has no C compiler")
    endif()
    enable_language(C)
    set(CMAKE_C_STANDARD 17)
    set(CMAKE_C_STANDARD_REQUIRED ON)
    set(CMAKE_C_EXTENSIONS OFF)
    satwarden_level(c_level "${CMAKE_C_FLAGS} ${CMAKE_C_FLAGS_${build_type}}")
    set(c_compiled_by "${CMAKE_C_COMPILER_ID} ${CMAKE_C_COMPILER_VERSION} at ${c_level}")
    set(cxx_compiled_by "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} at ${level}")
    if(build_type)
        set(c_flags_variable CMAKE_C_FLAGS_${build_type})
    else()
        set(c_flags_variable CMAKE_C_FLAGS)
    endif()
    if(NOT c_compiled_by STREQUAL cxx_compiled_by)
        message(FATAL_ERROR " kernel set: error: ${SATWARDEN_KERNELS}: its C is compiled by ${CMAKE_C_COMPILER}, "
                            "${c_compiled_by}, its C++ by ${cxx_compiled_by} (CMAKE_C_COMPILER, ${c_flags_variable})")
    endif()
endif()

# The list and the sources, compiled and linked as a program only when they, the compiler or its flags
# have changed since the last configure step (a cell of the matrix changes its level alone, which the
# list does not depend on); the program holds what the set lists.
set(stamp "${CMAKE_CXX_COMPILER} ${CMAKE_CXX_FLAGS} ${SATWARDEN_MACHINE_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}")
if(kernel_set_c_sources)
    string(APPEND stamp " ${CMAKE_C_COMPILER} ${CMAKE_C_FLAGS}")
endif()
foreach(file IN LISTS kernel_set_sources kernel_set_c_sources kernel_set_headers
                ITEMS ${CMAKE_CURRENT_LIST_DIR}/target/set_listing.cpp ${CMAKE_CURRENT_LIST_DIR}/target/set.hpp
                      ${CMAKE_CURRENT_LIST_DIR}/target/tuples.hpp)
    file(SHA256 ${file} sha)
    string(APPEND stamp " ${file} ${sha}")
endforeach()
set(listed_program ${CMAKE_CURRENT_BINARY_DIR}/kernel_set_listing${CMAKE_EXECUTABLE_SUFFIX})
set(c_library ${CMAKE_CURRENT_BINARY_DIR}/kernel_set_c${CMAKE_STATIC_LIBRARY_SUFFIX})
set(list_again OFF)
if(NOT stamp STREQUAL "${SATWARDEN_KERNEL_SET_STAMP}" OR NOT EXISTS ${listed_program}
   OR (kernel_set_c_sources AND NOT EXISTS ${c_library}))
    set(list_again ON)
endif()

# Which kernels are in C: those whose function the C sources' objects define, as the symbol table of a
# library of them alone says (CMAKE_NM), each with its file (a 32-bit Windows C symbol begins with one
# underscore more). Sets c_file_of_<function> for each.
if(kernel_set_c_sources AND list_again)
    set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
    try_compile(c_compiled ${CMAKE_CURRENT_BINARY_DIR}/kernel_set_c_check
                SOURCES ${kernel_set_c_sources}
                CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${kernel_set_includes}"
                            -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF
                C_STANDARD 17 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF
                OUTPUT_VARIABLE output
                COPY_FILE ${c_library})
    if(NOT c_compiled)
        string(REGEX MATCH "[^\n]*error[^\n]*" why "${output}")
        message(FATAL_ERROR " kernel set: error: ${SATWARDEN_KERNELS} does not compile: ${why}")
    endif()
endif()
if(kernel_set_c_sources)
    execute_process(COMMAND ${CMAKE_NM} -A -g --defined-only ${c_library}
                    OUTPUT_VARIABLE symbols ERROR_VARIABLE error RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        string(STRIP "${error}" error)
        message(FATAL_ERROR " kernel set: error: ${SATWARDEN_KERNELS}: ${CMAKE_NM} cannot read its C functions: ${error}")
    endif()
    string(REGEX MATCHALL "[^\n]+" symbols "${symbols}")
    foreach(line IN LISTS symbols)
        if(line MATCHES "([^:/]+\\.c)\\.o(bj)?: *[0-9a-fA-F]* +[TW] +([A-Za-z0-9_]+)$")
            set(file ${CMAKE_MATCH_1})
            set(symbol ${CMAKE_MATCH_3})
            if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
                string(REGEX REPLACE "^_" "" symbol ${symbol})
            endif()
            set(c_file_of_${symbol} ${file})
        endif()
    endforeach()
endif()

if(list_again)
    set(CMAKE_TRY_COMPILE_TARGET_TYPE EXECUTABLE)
    try_compile(listed ${CMAKE_CURRENT_BINARY_DIR}/kernel_set_check
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/target/set_listing.cpp ${kernel_set_sources} ${kernel_set_c_sources}
                CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${kernel_set_includes}"
                            -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF
                CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF
                C_STANDARD 17 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF
                OUTPUT_VARIABLE output
                COPY_FILE ${listed_program})
    if(NOT listed)
        # The set's own line, from a static_assert or an #error of set.hpp (the first, which names a word
        # of the list that is neither pass nor variant); else a function that no source defines, in the
        # linker's words, or that a C source defines under its C name; else the compiler's first error.
        string(REGEX MATCH "kernel set: error: [^\"\n]*" why "${output}")
        string(REGEX MATCH "undefined (reference to `|symbol: )([^'\n]+)" undefined "${output}")
        set(undefined_function "${CMAKE_MATCH_2}")
        string(REGEX REPLACE "\\(.*" "" undefined_name "${undefined_function}")
        if(NOT why AND undefined AND undefined_name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$"
           AND DEFINED c_file_of_${undefined_name})
            string(CONCAT why "kernel set: error: ${undefined_name} is defined in C (${c_file_of_${undefined_name}}), "
                              "but kernel_set.hpp declares it without extern \"C\"")
        elseif(NOT why AND undefined)
            set(why "kernel set: error: ${undefined_function} is listed, but no source of the set defines it")
        elseif(NOT why)
            string(REGEX MATCH "[^\n]*error[^\n]*" why "${output}")
            set(why "kernel set: error: ${SATWARDEN_KERNELS} does not compile: ${why}")
        endif()
        message(FATAL_ERROR " ${why}")
    endif()
    set(SATWARDEN_KERNEL_SET_STAMP "${stamp}" CACHE INTERNAL "What the set's listing was made of")
endif()
file(STRINGS ${listed_program} lines REGEX "^satwarden-kernel-set: ")
list(TRANSFORM lines REPLACE "^satwarden-kernel-set: " "")

# Each variant of its reference's type: the types as the compiler spells them, g++'s integers as clang++
# spells them ("short" for "short int", "unsigned short" for "short unsigned int").
list(TRANSFORM lines REPLACE "(long long|long|short) unsigned int" "unsigned \\1")
list(TRANSFORM lines REPLACE "(long long|long|short) int" "\\1")
set(c_kernels "") # those whose function a C source defines
foreach(line IN LISTS lines)
    if(line MATCHES "^reference-type ([^ ]+) (.+)$")
        set(reference_type_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    elseif(line MATCHES "^pass ([^ ]+) ([^ ]+)$")
        set(reference_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    elseif(line MATCHES "^kernel ([^ ]+) ([^ ]+) [^ ]+ ([^ ]+)$")
        set(kernel ${CMAKE_MATCH_1})
        set(function "${CMAKE_MATCH_3}")
        set(pass_of_${kernel} "${CMAKE_MATCH_2}")
        set(function_of_${kernel} "${function}")
        if(function MATCHES "^[A-Za-z_][A-Za-z0-9_]*$" AND DEFINED c_file_of_${function})
            list(APPEND c_kernels ${kernel})
        endif()
    endif()
endforeach()
foreach(line IN LISTS lines)
    if(line MATCHES "^type ([^ ]+) (.+)$")
        set(kernel ${CMAKE_MATCH_1})
        set(pass ${pass_of_${kernel}})
        set(type_of_${kernel} "${CMAKE_MATCH_2}")
        if(NOT CMAKE_MATCH_2 STREQUAL reference_type_${pass})
            message(FATAL_ERROR " kernel set: error: ${kernel}: ${function_of_${kernel}} is of type ${CMAKE_MATCH_2}, "
                                "where its reference ${reference_${pass}} is of type ${reference_type_${pass}}")
        endif()
    endif()
endforeach()

list(PREPEND lines "folder ${kernel_set}")
list(JOIN lines "\n" listing)
file(CONFIGURE OUTPUT kernel_set.txt CONTENT "${listing}\n")
execute_process(COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_CURRENT_LIST_DIR}/host/tables.py check
                        ${CMAKE_CURRENT_BINARY_DIR}/kernel_set.txt
                OUTPUT_QUIET ERROR_VARIABLE error RESULT_VARIABLE status ERROR_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
    message(FATAL_ERROR " ${error}")
endif()

set(includes "// Every C++ source of the kernel set ${kernel_set}, for kernel_loops; the build writes this file.\n")
foreach(source IN LISTS kernel_set_sources)
    string(APPEND includes "#include \"${source}\"\n")
endforeach()
file(CONFIGURE OUTPUT kernel_set_sources.hpp CONTENT "${includes}")

# The kernels in C, for kernel_loops: a probe for each, SATWARDEN_IN_C_<pass>_<label>, which
# target/languages.hpp tests; and their loops, <pass>_<label>_block(in0, [in1, in2,] out, n), compiled
# as C with every C source included, so that the C compiler inlines each kernel into its loop as a C
# codebase's own loop would, of the types that the listing names.
set(languages "// The kernels of the set ${kernel_set} that are in C, for target/languages.hpp; the build writes this file.\n")
string(CONCAT loops "// The loops of the set ${kernel_set}'s kernels in C, for kernel_loops; the build writes "
                    "this file.\n#include <stddef.h>\n\n")
foreach(source IN LISTS kernel_set_c_sources)
    string(APPEND loops "#include \"${source}\"\n")
endforeach()
foreach(kernel IN LISTS c_kernels)
    string(APPEND languages "#define SATWARDEN_IN_C_${kernel} ~, 1\n")
    string(REGEX MATCH "^(.+) \\(\\*\\)\\((.+)\\)( noexcept)?$" function "${type_of_${kernel}}")
    set(result "${CMAKE_MATCH_1}")
    string(REPLACE ", " ";" arguments "${CMAKE_MATCH_2}")
    set(parameters "")
    set(values "")
    set(i 0)
    foreach(argument IN LISTS arguments)
        string(APPEND parameters "const ${argument} *in${i}, ")
        list(APPEND values "in${i}[i]")
        math(EXPR i "${i} + 1")
    endforeach()
    list(JOIN values ", " values)
    string(APPEND loops "\nvoid ${kernel}_block(${parameters}${result} *out, size_t n)\n{\n"
                        "    for (size_t i = 0; i < n; ++i) {\n"
                        "        out[i] = ${function_of_${kernel}}(${values});\n    }\n}\n")
endforeach()
file(CONFIGURE OUTPUT kernel_set_languages.hpp CONTENT "${languages}")
set(kernel_set_loops "")
if(kernel_set_c_sources)
    set(kernel_set_loops ${CMAKE_CURRENT_BINARY_DIR}/kernel_set_loops.c)
    file(CONFIGURE OUTPUT kernel_set_loops.c CONTENT "${loops}")
endif()

# The checker's own set is the checker's library; any other, a library of its own, with the proof's
# warnings.
if(kernel_set STREQUAL "${PROJECT_SOURCE_DIR}/kernels")
    set(kernel_set_library satwarden_kernels)
else()
    add_library(proof_kernel_set STATIC ${kernel_set_sources} ${kernel_set_c_sources})
    target_include_directories(proof_kernel_set PUBLIC ${kernel_set_includes})
    target_link_libraries(proof_kernel_set PRIVATE satwarden_warnings)
    set(kernel_set_library proof_kernel_set)
endif()
