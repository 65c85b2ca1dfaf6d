// A pass that gives an array as written (out), where its reference takes it as const.
#include <cstdint>

int bits_ref(const std::int16_t* r, const std::uint8_t* m);
int bits_mask(const std::int16_t* r, const std::uint8_t* m);

#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(bits, out<std::int16_t>(16), in<std::uint8_t>(2), bits_ref) variant(bits, mask, bits_mask)
