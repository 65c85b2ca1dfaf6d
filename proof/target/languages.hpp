// Which kernels of the set a C source defines, whose loops its unit defines in C (kernel_loops declares
// them extern "C"): kernel_set.cmake defines SATWARDEN_IN_C_<pass>_<label> as "~, 1" for each, and
// SATWARDEN_IS_C(p, label) is then 1, else 0, inside any macro's expansion (the probe idiom).
#pragma once

#include "kernel_set_languages.hpp"

#define SATWARDEN_IS_C(p, label) SATWARDEN_SECOND(SATWARDEN_IN_C_##p##_##label, 0, ~)
#define SATWARDEN_SECOND(...) SATWARDEN_SECOND_OF(__VA_ARGS__)
#define SATWARDEN_SECOND_OF(first, second, ...) second
