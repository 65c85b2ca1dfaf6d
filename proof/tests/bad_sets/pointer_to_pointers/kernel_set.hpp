// A pass whose reference takes a pointer to pointers, where an array holds integers.
#include <cstdint>

int first_ref(const std::uint8_t* const* rows);
int first_or(const std::uint8_t* const* rows);

#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(first, in<const std::uint8_t*>(4), first_ref) variant(first, or, first_or)
