// A pass whose reference takes an array, which its list gives as a range of integers, without a length.
#include <cstdint>

void copy_ref(std::uint8_t* r, const std::uint8_t* x, std::uint8_t b);
void copy_mask(std::uint8_t* r, const std::uint8_t* x, std::uint8_t b);

#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(copy, inout<std::uint8_t>(32), every, range(0, 2), copy_ref) variant(copy, mask, copy_mask)
