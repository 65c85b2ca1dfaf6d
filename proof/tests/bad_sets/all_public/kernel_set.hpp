// A pass whose every argument is marked public: nothing of it is secret.
#include <cstdint>

std::uint32_t shift_ref(std::uint32_t x, std::uint32_t n);
std::uint32_t shift_masks(std::uint32_t x, std::uint32_t n);

#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(shift, public_(every), public_(range(0, 32)), shift_ref) variant(shift, masks, shift_masks)
