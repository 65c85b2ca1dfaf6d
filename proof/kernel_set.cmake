# The kernel set that the proof's programs are built from (SATWARDEN_KERNELS, by default kernels/, its
# folder made absolute by the top-level CMakeLists.txt as kernel_set): a folder with kernel_set.hpp,
# which lists its passes, the sources of its kernels (*.cpp, and *.c, compiled as C17 by the C compiler
# beside the build's C++ compiler), how they are compiled (compile.txt) and its own tables, each
# optional. The sources are built as a library's own build builds them: each its own unit, with the
# build's compiler, level, machine flags and mends and the set's own include folders, defines and flags,
# without the project's warnings, and never with warnings as errors. When the build is configured, the
# sources are compiled into a library, which says which source defines which function (its symbol
# table), and the set's list is compiled and linked with it (set.hpp, target/set_listing.cpp); its C
# definitions are checked against the list's declarations, and its tables too (tables.py). Where any is
# wrong, the configure step stops with one line, "kernel set: error: ..." or "tables: error: ...".
# Sets
#   kernel_set_includes  where its headers are found: the folder, its include folders, then kernels/ for
#                        value_barrier.hpp
#   kernel_set_defines   the defines of its compile.txt
#   kernel_set_system    SYSTEM, for the project's programs that include kernel_set.hpp, so that no header
#                        of the set fails their strict build; nothing for the checker's own kernels/
#   kernel_set_library   the library of its sources, for kernel_code
#   kernel_set_loops     the loops of its kernels, each in the unit of the source that defines its kernel,
#                        for kernel_loops
# and writes kernel_set.txt, what the set lists, which the verdict and tables.py read, the units of the
# loops (kernel_set_loops/), and kernel_set_languages.hpp, which says which kernels' loops are in C
# (target/languages.hpp reads it). Each stop is one line, which CMake leaves whole where it begins with
# a space.
if(NOT IS_DIRECTORY "${kernel_set}")
    message(FATAL_ERROR " kernel set: error: ${SATWARDEN_KERNELS}: no such folder")
elseif(NOT EXISTS "${kernel_set}/kernel_set.hpp")
    message(FATAL_ERROR " kernel set: error: ${SATWARDEN_KERNELS}: no kernel_set.hpp, which lists its passes")
endif()
file(GLOB kernel_set_sources CONFIGURE_DEPENDS ${kernel_set}/*.cpp)
file(GLOB kernel_set_c_sources CONFIGURE_DEPENDS ${kernel_set}/*.c)
file(GLOB kernel_set_headers CONFIGURE_DEPENDS ${kernel_set}/*.hpp ${kernel_set}/*.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kernel_set_headers})

# compile.txt: how the library's own build compiles the sources, one line each (# a comment):
#   include <folder>         an include folder, relative to the set's folder
#   define <NAME>[=<value>]  a definition
#   flags <flag>...          flags, split as a shell splits them
set(kernel_set_includes ${kernel_set})
set(kernel_set_defines "")
set(kernel_set_flags "")
set(compile_txt ${kernel_set}/compile.txt)
if(EXISTS ${compile_txt})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${compile_txt})
    file(STRINGS ${compile_txt} compile_lines)
    set(number 0)
    foreach(line IN LISTS compile_lines)
        math(EXPR number "${number} + 1")
        string(STRIP "${line}" line)
        if(line STREQUAL "" OR line MATCHES "^#")
            continue()
        elseif(line MATCHES "^include +(.+)$")
            cmake_path(ABSOLUTE_PATH CMAKE_MATCH_1 BASE_DIRECTORY ${kernel_set} NORMALIZE OUTPUT_VARIABLE folder)
            if(NOT IS_DIRECTORY "${folder}")
                message(FATAL_ERROR " kernel set: error: ${compile_txt}:${number}: ${line}: no such folder")
            endif()
            list(APPEND kernel_set_includes ${folder})
        elseif(line MATCHES "^define +([A-Za-z_][A-Za-z0-9_]*(=.*)?)$")
            list(APPEND kernel_set_defines "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^flags +(.+)$")
            separate_arguments(flags UNIX_COMMAND "${CMAKE_MATCH_1}")
            list(APPEND kernel_set_flags ${flags})
        else()
            message(FATAL_ERROR " kernel set: error: ${compile_txt}:${number}: \"${line}\" is neither include, "
                                "define nor flags")
        endif()
    endforeach()
endif()
list(APPEND kernel_set_includes ${PROJECT_SOURCE_DIR}/kernels)
set(checker_set OFF)
if(kernel_set STREQUAL "${PROJECT_SOURCE_DIR}/kernels")
    set(checker_set ON)
endif()

# C, only where the set has C sources: the toolchain's C compiler, else the C++ compiler's namesake
# (gcc-12 beside g++-12, cmake/compiler.cmake), which must be of the C++ compiler's family and version
# and compile at its level, so that the build's key holds for both. The machine flags and the mends
# (add_compile_options) apply to C as to C++.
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
    satwarden_level(c_level "${CMAKE_C_FLAGS} ${CMAKE_C_FLAGS_${build_type}} ${SATWARDEN_MACHINE_FLAGS} ${SATWARDEN_LEVEL}")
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

# The library and the list, compiled and linked only when they, the compiler or its flags have changed
# since the last configure step that passed (a cell of the matrix changes its level alone, which neither
# depends on); the program holds what the set lists. The configure step compiles them with the set's
# include folders, defines and flags, and the build's machine flags; the list, which is the project's,
# takes the set's folders as system folders and none of the set's flags.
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
string(APPEND stamp " ${kernel_set_includes} ${kernel_set_defines} ${kernel_set_flags}")
set(listed_program ${CMAKE_CURRENT_BINARY_DIR}/kernel_set_listing${CMAKE_EXECUTABLE_SUFFIX})
set(sources_library ${CMAKE_CURRENT_BINARY_DIR}/kernel_set_sources${CMAKE_STATIC_LIBRARY_SUFFIX})
set(list_again OFF)
if(NOT stamp STREQUAL "${SATWARDEN_KERNEL_SET_STAMP}" OR NOT EXISTS ${listed_program}
   OR ((kernel_set_sources OR kernel_set_c_sources) AND NOT EXISTS ${sources_library}))
    set(list_again ON)
endif()
separate_arguments(probe_machine_flags UNIX_COMMAND "${SATWARDEN_MACHINE_FLAGS}")
set(probe_defines ${kernel_set_defines})
list(TRANSFORM probe_defines PREPEND -D)
set(probe_system_includes ${kernel_set_includes})
list(TRANSFORM probe_system_includes PREPEND -isystem)
set(probe_standards CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
if(kernel_set_c_sources)
    list(APPEND probe_standards C_STANDARD 17 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
endif()

# The first line of a compiler's or an assembler's output that says error, whatever its case (GNU as
# says "Error:"), as the configure step quotes it.
#   satwarden_first_error(<variable> <output>)
function(satwarden_first_error variable output)
    string(REGEX MATCH "[^\n]*[Ee][Rr][Rr][Oo][Rr]:[^\n]*" line "${output}")
    string(STRIP "${line}" line)
    set(${variable} "${line}" PARENT_SCOPE)
endfunction()

if(list_again AND (kernel_set_sources OR kernel_set_c_sources))
    set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
    try_compile(compiled ${CMAKE_CURRENT_BINARY_DIR}/kernel_set_sources_check
                SOURCES ${kernel_set_sources} ${kernel_set_c_sources}
                CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${kernel_set_includes}"
                            -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF
                COMPILE_DEFINITIONS ${probe_defines} ${probe_machine_flags} ${kernel_set_flags}
                ${probe_standards}
                OUTPUT_VARIABLE output
                COPY_FILE ${sources_library})
    if(NOT compiled)
        satwarden_first_error(why "${output}")
        message(FATAL_ERROR " kernel set: error: ${SATWARDEN_KERNELS} does not compile: ${why}")
    endif()
endif()

# Which source defines which function: the symbol table of the library (CMAKE_NM), a source's strong
# definition before any weak one (a template's instance, an inline function that a source emits). A
# 32-bit Windows symbol begins with one underscore more. Sets file_of_<symbol> for each, and
# strength_of_<symbol>, strong or weak. The table is
# kept from one configure step to the next while the library is the same (nm loads every linker plugin
# of the machine, which costs a cell of the matrix more than its configure step's own work).
if(kernel_set_sources OR kernel_set_c_sources)
    if(list_again OR NOT DEFINED CACHE{SATWARDEN_KERNEL_SET_SYMBOL_LINES})
        execute_process(COMMAND ${CMAKE_NM} -A -g --defined-only ${sources_library}
                        OUTPUT_VARIABLE symbols ERROR_VARIABLE error RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            string(STRIP "${error}" error)
            message(FATAL_ERROR " kernel set: error: ${SATWARDEN_KERNELS}: ${CMAKE_NM} cannot read its functions: "
                                "${error}")
        endif()
        # as a list of its lines: a cache's value holds no line's end
        string(REGEX MATCHALL "[^\n]+" symbols "${symbols}")
        set(SATWARDEN_KERNEL_SET_SYMBOL_LINES "${symbols}" CACHE INTERNAL "The symbols that the set's sources define (nm)")
    endif()
    set(symbols "${SATWARDEN_KERNEL_SET_SYMBOL_LINES}")
    foreach(strength strong weak)
        foreach(line IN LISTS symbols)
            if(NOT line MATCHES "([^:/\\\\]+\\.c(pp)?)\\.o(bj)?: *[0-9a-fA-F]* +([A-Za-z]) +([A-Za-z0-9_.]+)$")
                continue()
            endif()
            set(file ${CMAKE_MATCH_1})
            set(symbol ${CMAKE_MATCH_5})
            set(weak OFF)
            if(CMAKE_MATCH_4 MATCHES "^[VvWw]$")
                set(weak ON)
            endif()
            if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
                # (one underscore alone: "^_" would take every leading one, as CMake matches it again)
                string(REGEX REPLACE "^_(.)" "\\1" symbol "${symbol}")
            endif()
            if(NOT DEFINED file_of_${symbol} AND (strength STREQUAL "weak" OR NOT weak))
                set(file_of_${symbol} ${file})
                set(strength_of_${symbol} ${strength})
            endif()
        endforeach()
    endforeach()
endif()

if(list_again)
    set(CMAKE_TRY_COMPILE_TARGET_TYPE EXECUTABLE)
    set(linked "")
    if(kernel_set_sources OR kernel_set_c_sources)
        set(linked LINK_LIBRARIES ${sources_library})
    endif()
    try_compile(listed ${CMAKE_CURRENT_BINARY_DIR}/kernel_set_check
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/target/set_listing.cpp
                CMAKE_FLAGS -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF
                COMPILE_DEFINITIONS ${probe_system_includes} ${probe_defines} ${probe_machine_flags}
                LINK_OPTIONS ${probe_machine_flags}
                ${linked}
                ${probe_standards}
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
        set(undefined_file "")
        if(undefined_name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
            set(undefined_file "${file_of_${undefined_name}}")
        endif()
        if(NOT why AND undefined AND undefined_file MATCHES "\\.c$")
            string(CONCAT why "kernel set: error: ${undefined_name} is defined in C (${undefined_file}), "
                              "but kernel_set.hpp declares it without extern \"C\"")
        elseif(NOT why AND undefined)
            set(why "kernel set: error: ${undefined_function} is listed, but no source of the set defines it")
        elseif(NOT why)
            satwarden_first_error(why "${output}")
            set(why "kernel set: error: ${SATWARDEN_KERNELS} does not compile: ${why}")
        endif()
        message(FATAL_ERROR " ${why}")
    endif()
endif()
file(STRINGS ${listed_program} lines REGEX "^satwarden-kernel-set: ")
list(TRANSFORM lines REPLACE "^satwarden-kernel-set: " "")
file(STRINGS ${listed_program} symbol_names REGEX "satwarden_symbol_of_")

# Each variant of its reference's type: the types as the compiler spells them, g++'s integers as clang++
# spells them ("short" for "short int", "unsigned short" for "short unsigned int").
#   satwarden_type_spelt(<variable> <type>)
function(satwarden_type_spelt variable type)
    string(REGEX REPLACE "(long long|long|short) unsigned int" "unsigned \\1" type "${type}")
    string(REGEX REPLACE "(long long|long|short) int" "\\1" type "${type}")
    set(${variable} "${type}" PARENT_SCOPE)
endfunction()
set(passes "")
set(kernels "")
set(functions "") # every function of a C name that the list names
foreach(line IN LISTS lines)
    if(line MATCHES "^reference-type ([^ ]+) (.+)$")
        satwarden_type_spelt(reference_type_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    elseif(line MATCHES "^type ([^ ]+) (.+)$")
        satwarden_type_spelt(type_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    elseif(line MATCHES "^pass ([^ ]+) ([^ ]+)$")
        list(APPEND passes ${CMAKE_MATCH_1})
        set(reference_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    elseif(line MATCHES "^tries ([^ ]+) [^ ]+ [^ ]+ (.+)$")
        string(REPLACE " " ";" ranges_of_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    elseif(line MATCHES "^kernel ([^ ]+) ([^ ]+) [^ ]+ ([^ ]+)$")
        list(APPEND kernels ${CMAKE_MATCH_1})
        set(pass_of_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
        set(function_of_${CMAKE_MATCH_1} "${CMAKE_MATCH_3}")
    endif()
endforeach()
list(TRANSFORM lines REPLACE "(long long|long|short) unsigned int" "unsigned \\1")
list(TRANSFORM lines REPLACE "(long long|long|short) int" "\\1")
foreach(kernel IN LISTS kernels)
    set(pass ${pass_of_${kernel}})
    if(NOT type_${kernel} STREQUAL reference_type_${pass})
        message(FATAL_ERROR " kernel set: error: ${kernel}: ${function_of_${kernel}} is of type ${type_${kernel}}, "
                            "where its reference ${reference_${pass}} is of type ${reference_type_${pass}}")
    endif()
endforeach()
# The type that kernel_set.hpp declares each function of a C name with, references and variants alike
# (declared_<function>), for the C definitions' check.
macro(satwarden_declared function type)
    if("${function}" MATCHES "^[A-Za-z_][A-Za-z0-9_]*$" AND NOT DEFINED declared_${function})
        list(APPEND functions ${function})
        string(REGEX REPLACE " noexcept$" "" declared_${function} "${type}")
    endif()
endmacro()
foreach(pass IN LISTS passes)
    satwarden_declared("${reference_${pass}}" "${reference_type_${pass}}")
endforeach()
foreach(kernel IN LISTS kernels)
    satwarden_declared("${function_of_${kernel}}" "${type_${kernel}}")
endforeach()

# The source whose unit holds each kernel's loop: the one that defines its function, by the function's
# symbol, which the listing holds as the compiler mangles it into the name of a type of it,
# satwarden_symbol_of_<kernel><&function>; an extern "C" function's is its own name (_Z<length><name>,
# as Itanium's mangling names it there). Sets source_of_<kernel>, its file, or nothing where no source
# defines it (an inline function of the set's headers, a function renamed by an asm label); and
# kernel_set_inline where some kernel has no strong definition in a source, so that kernel_code's own
# unit, which takes its address, may emit the copy that the program runs.
set(kernel_set_inline OFF)
foreach(kernel IN LISTS kernels)
    set(source_of_${kernel} "")
    string(LENGTH "satwarden_symbol_of_${kernel}" length)
    set(symbol "")
    foreach(name IN LISTS symbol_names)
        if(name MATCHES "(^|[^0-9])${length}satwarden_symbol_of_${kernel}I(XadL(.+)EEE|L(.+)EE)$")
            set(symbol "${CMAKE_MATCH_3}${CMAKE_MATCH_4}")
            break()
        endif()
    endforeach()
    if(symbol MATCHES "^_Z([0-9]+)([A-Za-z_][A-Za-z0-9_]*)$")
        string(LENGTH "${CMAKE_MATCH_2}" name_length)
        if(name_length EQUAL CMAKE_MATCH_1)
            set(symbol ${CMAKE_MATCH_2})
        endif()
    endif()
    if(symbol MATCHES "^[A-Za-z0-9_.]+$" AND DEFINED file_of_${symbol})
        set(source_of_${kernel} ${kernel_set}/${file_of_${symbol}})
    endif()
    if(NOT symbol MATCHES "^[A-Za-z0-9_.]+$" OR NOT strength_of_${symbol} STREQUAL strong)
        set(kernel_set_inline ON)
    endif()
endforeach()

# Each C definition of a function that the list names, of the type that kernel_set.hpp declares: a unit
# for each C source, which includes it and points a pointer of the declared type at each such function
# that it defines, where the C compiler names the type it is defined with (gcc's "incompatible pointer
# type", clang's "incompatible function pointer types", a warning or an error, by version).
if(list_again AND kernel_set_c_sources)
    set(checks "")
    foreach(source IN LISTS kernel_set_c_sources)
        cmake_path(GET source FILENAME file)
        set(unit ${CMAKE_CURRENT_BINARY_DIR}/kernel_set_types/${file})
        set(content "#include \"${source}\"\n")
        set(line 1)
        foreach(function IN LISTS functions)
            if("${file_of_${function}}" STREQUAL file)
                string(REPLACE "(*)" "(*const satwarden_declared_${function})" declaration "${declared_${function}}")
                math(EXPR line "${line} + 1")
                set(function_at_${file}_${line} ${function})
                string(APPEND content "${declaration} = &${function};\n")
            endif()
        endforeach()
        if(line GREATER 1)
            file(CONFIGURE OUTPUT ${unit} CONTENT "${content}")
            list(APPEND checks ${unit})
        endif()
    endforeach()
    if(checks)
        # (in C's locale, where gcc quotes in plain quotes)
        set(locale "$ENV{LC_ALL}")
        set(ENV{LC_ALL} C)
        set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
        try_compile(typed ${CMAKE_CURRENT_BINARY_DIR}/kernel_set_types_check
                    SOURCES ${checks}
                    CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${kernel_set_includes}"
                                -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF
                    COMPILE_DEFINITIONS ${probe_defines} ${probe_machine_flags} ${kernel_set_flags}
                    C_STANDARD 17 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF
                    OUTPUT_VARIABLE output)
        set(ENV{LC_ALL} "${locale}")
        string(REGEX MATCHALL "kernel_set_types/[^:\n]+\\.c:[0-9]+:[^\n]*incompatible[^\n]*" said "${output}")
        foreach(diagnostic IN LISTS said)
            string(REGEX MATCH "^kernel_set_types/([^:]+):([0-9]+):" at "${diagnostic}")
            set(file ${CMAKE_MATCH_1})
            set(function ${function_at_${CMAKE_MATCH_1}_${CMAKE_MATCH_2}})
            # The type as the compiler spells it, where a typedef names it: its "aka".
            if(diagnostic MATCHES "(pointer type|expression of type) '([^']+)'( [{(]aka '([^']+)'[})])?")
                set(defined "${CMAKE_MATCH_2}")
                if(CMAKE_MATCH_4)
                    set(defined "${CMAKE_MATCH_4}")
                endif()
                satwarden_type_spelt(defined "${defined}")
                string(CONCAT why "kernel set: error: ${function}: ${file} defines it as ${defined}, "
                                  "where kernel_set.hpp declares ${declared_${function}}")
                message(FATAL_ERROR " ${why}")
            endif()
        endforeach()
        if(NOT typed)
            satwarden_first_error(why "${output}")
            message(FATAL_ERROR " kernel set: error: ${SATWARDEN_KERNELS} does not compile: ${why}")
        endif()
    endif()
endif()

list(PREPEND lines "folder ${kernel_set}")
list(JOIN lines "\n" listing)
file(CONFIGURE OUTPUT kernel_set.txt CONTENT "${listing}\n")
# Under the matrix's --update, which writes the tables anew, rows of what the set or the targets no
# longer have are left for it to drop.
set(SATWARDEN_UPDATING OFF CACHE BOOL "The matrix's --update: rows of what the set no longer has are left for it to drop")
set(updating "")
if(SATWARDEN_UPDATING)
    set(updating --updating)
endif()
# Checked again only where the listing, the set's tables, targets.txt or their reader changed since
# the last configure step whose check passed.
set(checked "${updating}")
foreach(file IN ITEMS ${CMAKE_CURRENT_BINARY_DIR}/kernel_set.txt ${kernel_set}/findings.txt ${kernel_set}/failures.txt
                      ${kernel_set}/tuples.txt ${CMAKE_CURRENT_LIST_DIR}/targets.txt ${CMAKE_CURRENT_LIST_DIR}/host/tables.py)
    set(sha -)
    if(EXISTS ${file})
        file(SHA256 ${file} sha)
    endif()
    string(APPEND checked " ${sha}")
endforeach()
if(NOT checked STREQUAL "${SATWARDEN_TABLES_CHECKED}")
    execute_process(COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_CURRENT_LIST_DIR}/host/tables.py check ${updating}
                            ${CMAKE_CURRENT_BINARY_DIR}/kernel_set.txt
                    OUTPUT_QUIET ERROR_VARIABLE error RESULT_VARIABLE status ERROR_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
        unset(SATWARDEN_TABLES_CHECKED CACHE)
        message(FATAL_ERROR " ${error}")
    endif()
    set(SATWARDEN_TABLES_CHECKED "${checked}" CACHE INTERNAL "What the last check of the set's tables read")
endif()
if(list_again)
    set(SATWARDEN_KERNEL_SET_STAMP "${stamp}" CACHE INTERNAL "What the set's listing was made of")
endif()

# The loops, each in the unit of the source that defines its kernel, as a library's own build compiles
# that source: the unit includes the source, then defines the loop of each kernel the source defines,
# <pass>_<label>_block(in0, [in1, ...] [out,] n), in the source's language, of the types that the
# listing names: a row of each integer argument, the arrays of an array argument one after another (the
# listing's tries line gives its length), and a row of results, but for a kernel that returns void. So the compiler inlines into a loop what the library's build inlines there, and a function of
# another source only where the build links with link-time optimisation. A kernel that no source defines
# has its loop in a unit of the set's headers alone (kernel_set.hpp). kernel_loops declares each loop, a
# C one as extern "C" (languages.hpp reads kernel_set_languages.hpp, which names those in C: a probe for
# each, SATWARDEN_IN_C_<pass>_<label>).
#   satwarden_loop(<variable> <kernel>)
function(satwarden_loop variable kernel)
    string(REGEX MATCH "^(.+) \\(\\*\\)\\((.+)\\)( noexcept)?$" function "${type_${kernel}}")
    set(result "${CMAKE_MATCH_1}")
    string(REPLACE ", " ";" arguments "${CMAKE_MATCH_2}")
    set(parameters "")
    set(values "")
    set(i 0)
    foreach(argument IN LISTS arguments)
        list(GET ranges_of_${pass_of_${kernel}} ${i} range)
        if(range MATCHES "\\*([0-9]+)$")
            string(APPEND parameters "${argument} in${i}, ")
            list(APPEND values "in${i} + i * ${CMAKE_MATCH_1}")
        else()
            string(APPEND parameters "const ${argument} *in${i}, ")
            list(APPEND values "in${i}[i]")
        endif()
        math(EXPR i "${i} + 1")
    endforeach()
    list(JOIN values ", " values)
    set(call "${function_of_${kernel}}(${values})")
    if(result STREQUAL "void")
        string(CONCAT loop "\nvoid ${kernel}_block(${parameters}size_t n)\n{\n"
                           "    for (size_t i = 0; i < n; ++i) {\n        ${call};\n    }\n}\n")
    else()
        string(CONCAT loop "\nvoid ${kernel}_block(${parameters}${result} *out, size_t n)\n{\n"
                           "    for (size_t i = 0; i < n; ++i) {\n        out[i] = ${call};\n    }\n}\n")
    endif()
    set(${variable} "${loop}" PARENT_SCOPE)
endfunction()
string(CONCAT languages "// The kernels of the set ${kernel_set}\n// whose loops are in C, for target/languages.hpp; "
                        "the build writes this file.\n")
set(loop_units "")
set(headers_loops "")
foreach(kernel IN LISTS kernels)
    if(NOT source_of_${kernel})
        satwarden_loop(loop ${kernel})
        string(APPEND headers_loops "${loop}")
    elseif(source_of_${kernel} MATCHES "\\.c$")
        string(APPEND languages "#define SATWARDEN_IN_C_${kernel} ~, 1\n")
    endif()
endforeach()
foreach(source IN LISTS kernel_set_sources kernel_set_c_sources)
    cmake_path(GET source FILENAME file)
    string(CONCAT unit "// ${file} of the set ${kernel_set},\n// and the loops of the kernels it defines, for "
                       "kernel_loops; the build writes this file.\n#include \"${source}\"\n\n#include <stddef.h>\n")
    foreach(kernel IN LISTS kernels)
        if(source_of_${kernel} STREQUAL source)
            satwarden_loop(loop ${kernel})
            string(APPEND unit "${loop}")
        endif()
    endforeach()
    file(CONFIGURE OUTPUT kernel_set_loops/${file} CONTENT "${unit}")
    list(APPEND loop_units ${CMAKE_CURRENT_BINARY_DIR}/kernel_set_loops/${file})
endforeach()
if(headers_loops)
    string(CONCAT unit "// The loops of the kernels of the set ${kernel_set}\n// that no source defines, for "
                       "kernel_loops; the build writes this file.\n#include \"${kernel_set}/kernel_set.hpp\"\n\n"
                       "#include <stddef.h>\n${headers_loops}")
    file(CONFIGURE OUTPUT kernel_set_loops_of_headers.cpp CONTENT "${unit}")
    list(APPEND loop_units ${CMAKE_CURRENT_BINARY_DIR}/kernel_set_loops_of_headers.cpp)
endif()
file(CONFIGURE OUTPUT kernel_set_languages.hpp CONTENT "${languages}")

# The checker's own set is the checker's library, and its loops the project's code, with its warnings;
# any other set is a library of its own and its loops, compiled as its own build compiles them: with its
# include folders, defines and flags, no warnings of the project's and none as errors.
add_library(proof_kernel_set_loops OBJECT ${loop_units})
set(kernel_set_loops proof_kernel_set_loops)
if(checker_set)
    set(kernel_set_library satwarden_kernels)
    set(kernel_set_system "")
    target_include_directories(proof_kernel_set_loops PRIVATE ${kernel_set_includes})
    target_link_libraries(proof_kernel_set_loops PRIVATE satwarden_warnings)
else()
    set(kernel_set_system SYSTEM)
    set(kernel_set_library "")
    set(libraries proof_kernel_set_loops)
    if(kernel_set_sources OR kernel_set_c_sources)
        add_library(proof_kernel_set STATIC ${kernel_set_sources} ${kernel_set_c_sources})
        set(kernel_set_library proof_kernel_set)
        list(APPEND libraries proof_kernel_set)
    endif()
    foreach(library IN LISTS libraries)
        target_include_directories(${library} PRIVATE ${kernel_set_includes})
        target_compile_definitions(${library} PRIVATE ${kernel_set_defines})
        target_compile_options(${library} PRIVATE ${kernel_set_flags})
        set_target_properties(${library} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
    endforeach()
endif()
