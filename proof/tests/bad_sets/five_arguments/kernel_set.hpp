// A pass whose reference takes five arguments.
#include <cstdint>

std::uint8_t sum_ref(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, std::uint8_t e);
std::uint8_t sum_add(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, std::uint8_t e);

// Each of the five parameters has its range here, so the two counts agree; what is exceeded is
// most_arguments, 4 in tuples.hpp.
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(sum, every, every, every, every, every, sum_ref) variant(sum, add, sum_add)
