# Read after CMake's rules for clang++ (CMAKE_USER_MAKE_RULES_OVERRIDE): clang 14's link-time code
# generation for RISC-V forgets the hard-float ABI of the objects it joins, unless the link says it.
list(APPEND CMAKE_C_LINK_OPTIONS_IPO -Wl,-plugin-opt=-target-abi=lp64d)
list(APPEND CMAKE_CXX_LINK_OPTIONS_IPO -Wl,-plugin-opt=-target-abi=lp64d)
