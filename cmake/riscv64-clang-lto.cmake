# Read after CMake's rules for clang++ (CMAKE_USER_MAKE_RULES_OVERRIDE), once for each language the build
# enables (C too, for a kernel set's C sources): clang 14's link-time code generation for RISC-V forgets
# the hard-float ABI of the objects it joins, unless the link says it, once.
set(abi -Wl,-plugin-opt=-target-abi=lp64d)
foreach(language C CXX)
    if(NOT abi IN_LIST CMAKE_${language}_LINK_OPTIONS_IPO)
        list(APPEND CMAKE_${language}_LINK_OPTIONS_IPO ${abi})
    endif()
endforeach()
