# The kernel set that the proof's programs are built from (SATWARDEN_KERNELS, by default kernels/): a
# folder with kernel_set.hpp, which lists its passes, the sources of its kernels (*.cpp), and its own
# findings.txt and failures.txt, each optional. The set is checked with this build's compiler and
# flags (set.hpp, set_listing.cpp), and so are its tables (tables.py); where either is wrong, the
# configure step stops with one line, "kernel set: error: ..." or "tables: error: ...". Sets
#   kernel_set           the folder
#   kernel_set_includes  where its headers are found: the folder, then kernels/ for value_barrier.hpp
#   kernel_set_library   the library of its sources
# and writes kernel_set.txt, what the set lists, which tables.py, the scan and the witness read, and
# kernel_set_sources.hpp, which includes every source, for kernel_loops.
set(SATWARDEN_KERNELS "${PROJECT_SOURCE_DIR}/kernels" CACHE PATH
    "The kernel set that the proof runs: a folder with kernel_set.hpp and the sources of its kernels")
set(kernel_set "${SATWARDEN_KERNELS}")
cmake_path(ABSOLUTE_PATH kernel_set BASE_DIRECTORY ${PROJECT_SOURCE_DIR} NORMALIZE)
string(REGEX REPLACE "/$" "" kernel_set "${kernel_set}")
# Each stop is one line, which CMake leaves whole where it begins with a space.
if(NOT IS_DIRECTORY "${kernel_set}")
    message(FATAL_ERROR " kernel set: error: ${SATWARDEN_KERNELS}: no such folder")
elseif(NOT EXISTS "${kernel_set}/kernel_set.hpp")
    message(FATAL_ERROR " kernel set: error: ${SATWARDEN_KERNELS}: no kernel_set.hpp, which lists its passes")
endif()
set(kernel_set_includes ${kernel_set} ${PROJECT_SOURCE_DIR}/kernels)
file(GLOB kernel_set_sources CONFIGURE_DEPENDS ${kernel_set}/*.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kernel_set}/kernel_set.hpp)

# The list, compiled alone (into a library, which needs no linking), and read out of the object.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
try_compile(listed ${CMAKE_CURRENT_BINARY_DIR}/kernel_set_check
            SOURCES ${CMAKE_CURRENT_LIST_DIR}/set_listing.cpp
            CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${kernel_set_includes}"
                        -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF
            CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF
            OUTPUT_VARIABLE output
            COPY_FILE ${CMAKE_CURRENT_BINARY_DIR}/kernel_set_listing.a)
if(NOT listed)
    # The set's own line, from a static_assert or an #error of set.hpp; else the compiler's first error.
    string(REGEX MATCH "kernel set: error: [^\"\n]*" why "${output}")
    if(NOT why)
        string(REGEX MATCH "[^\n]*error[^\n]*" why "${output}")
        set(why "kernel set: error: ${SATWARDEN_KERNELS}/kernel_set.hpp does not compile: ${why}")
    endif()
    message(FATAL_ERROR " ${why}")
endif()
file(STRINGS ${CMAKE_CURRENT_BINARY_DIR}/kernel_set_listing.a lines REGEX "^satwarden-kernel-set: ")
list(TRANSFORM lines REPLACE "^satwarden-kernel-set: " "")
list(PREPEND lines "folder ${kernel_set}")
list(JOIN lines "\n" listing)
file(CONFIGURE OUTPUT kernel_set.txt CONTENT "${listing}\n")
execute_process(COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_CURRENT_LIST_DIR}/tables.py check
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
