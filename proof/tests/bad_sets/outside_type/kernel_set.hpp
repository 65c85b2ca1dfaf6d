// A pass whose range begins below its unsigned argument's lowest value.
#include <cstdint>

std::uint8_t pair_ref(std::uint16_t n);
std::uint8_t pair_min(std::uint16_t n);

#define SATWARDEN_KERNEL_SET(pass, variant) pass(pair, -1, 65536, pair_ref) variant(pair, min, pair_min)
