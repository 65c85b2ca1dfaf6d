// The kernel set's list, compiled when the build is configured (kernel_set.cmake): set.hpp checks the
// set, and this object holds what the set lists, a line for each pass and each kernel, which the
// configure step reads out of it as CMake reads a compiler's own identification:
//   satwarden-kernel-set: pass <name> <reference>
//   satwarden-kernel-set: kernel <pass>_<label> <pass> <label> <function>
#include "set.hpp"

#define SATWARDEN_LIST_PASS(p, first, end, ref) "satwarden-kernel-set: pass " #p " " #ref "\n"
#define SATWARDEN_LIST_VARIANT(p, label, fn)                                                                 \
    "satwarden-kernel-set: kernel " #p "_" #label " " #p " " #label " " #fn "\n"
extern const char satwarden_kernel_set_listing[];
const char satwarden_kernel_set_listing[] = SATWARDEN_KERNEL_SET(SATWARDEN_LIST_PASS, SATWARDEN_LIST_VARIANT);
