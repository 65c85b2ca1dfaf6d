# The kernel set that the proof's programs are built from (SATWARDEN_KERNELS, by default kernels/, its
# folder made absolute by the top-level CMakeLists.txt as kernel_set): a folder with kernel_set.hpp,
# which lists its passes, the sources of its kernels (*.cpp), and its own findings.txt and failures.txt,
# each optional. The set's list is compiled and linked with its sources, with this build's compiler
# (set.hpp, target/set_listing.cpp), and its tables are checked (tables.py); where either is wrong, the
# configure step stops with one line, "kernel set: error: ..." or "tables: error: ...". Sets
#   kernel_set_includes  where its headers are found: the folder, then kernels/ for value_barrier.hpp
#   kernel_set_library   the library of its sources
# and writes kernel_set.txt, what the set lists, which the verdict and tables.py read, and
# kernel_set_sources.hpp, which includes every source, for kernel_loops.
# Each stop is one line, which CMake leaves whole where it begins with a space.
if(NOT IS_DIRECTORY "${kernel_set}")
    message(FATAL_ERROR " kernel set: error: ${SATWARDEN_KERNELS}: no such folder")
elseif(NOT EXISTS "${kernel_set}/kernel_set.hpp")
    message(FATAL_ERROR " kernel set: error: ${SATWARDEN_KERNELS}: no kernel_set.hpp, which lists its passes")
endif()
set(kernel_set_includes ${kernel_set} ${PROJECT_SOURCE_DIR}/kernels)
file(GLOB kernel_set_sources CONFIGURE_DEPENDS ${kernel_set}/*.cpp)
file(GLOB kernel_set_headers CONFIGURE_DEPENDS ${kernel_set}/*.hpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kernel_set_headers})

# The list and the sources, compiled and linked as a program only when they, the compiler or its flags
# have changed since the last configure step (a cell of the matrix changes its level alone, which the
# list does not depend on); the program holds what the set lists.
set(stamp "${CMAKE_CXX_COMPILER} ${CMAKE_CXX_FLAGS} ${SATWARDEN_MACHINE_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}")
foreach(file IN LISTS kernel_set_sources kernel_set_headers ITEMS ${CMAKE_CURRENT_LIST_DIR}/target/set_listing.cpp
                                                                    ${CMAKE_CURRENT_LIST_DIR}/target/set.hpp)
    file(SHA256 ${file} sha)
    string(APPEND stamp " ${file} ${sha}")
endforeach()
set(listed_program ${CMAKE_CURRENT_BINARY_DIR}/kernel_set_listing${CMAKE_EXECUTABLE_SUFFIX})
if(NOT stamp STREQUAL "${SATWARDEN_KERNEL_SET_STAMP}" OR NOT EXISTS ${listed_program})
    set(CMAKE_TRY_COMPILE_TARGET_TYPE EXECUTABLE)
    try_compile(listed ${CMAKE_CURRENT_BINARY_DIR}/kernel_set_check
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/target/set_listing.cpp ${kernel_set_sources}
                CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${kernel_set_includes}"
                            -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF
                CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF
                OUTPUT_VARIABLE output
                COPY_FILE ${listed_program})
    if(NOT listed)
        # The set's own line, from a static_assert or an #error of set.hpp (the first, which names a word
        # of the list that is neither pass nor variant); else a function that no source defines, in the
        # linker's words; else the compiler's first error.
        string(REGEX MATCH "kernel set: error: [^\"\n]*" why "${output}")
        string(REGEX MATCH "undefined (reference to `|symbol: )([^'\n]+)" undefined "${output}")
        set(undefined_function "${CMAKE_MATCH_2}")
        if(NOT why AND undefined)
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
foreach(line IN LISTS lines)
    if(line MATCHES "^reference-type ([^ ]+) (.+)$")
        set(reference_type_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    elseif(line MATCHES "^pass ([^ ]+) ([^ ]+)$")
        set(reference_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    elseif(line MATCHES "^kernel ([^ ]+) ([^ ]+) [^ ]+ ([^ ]+)$")
        set(pass_of_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
        set(function_of_${CMAKE_MATCH_1} "${CMAKE_MATCH_3}")
    endif()
endforeach()
foreach(line IN LISTS lines)
    if(line MATCHES "^type ([^ ]+) (.+)$")
        set(kernel ${CMAKE_MATCH_1})
        set(pass ${pass_of_${kernel}})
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

set(includes "// Every source of the kernel set ${kernel_set}, for kernel_loops; the build writes this file.\n")
foreach(source IN LISTS kernel_set_sources)
    string(APPEND includes "#include \"${source}\"\n")
endforeach()
file(CONFIGURE OUTPUT kernel_set_sources.hpp CONTENT "${includes}")

# The checker's own set is the checker's library; any other, a library of its own, with the proof's
# warnings.
if(kernel_set STREQUAL "${PROJECT_SOURCE_DIR}/kernels")
    set(kernel_set_library satwarden_kernels)
else()
    add_library(proof_kernel_set STATIC ${kernel_set_sources})
    target_include_directories(proof_kernel_set PUBLIC ${kernel_set_includes})
    target_link_libraries(proof_kernel_set PRIVATE satwarden_warnings)
    set(kernel_set_library proof_kernel_set)
endif()
