// A pass whose reference returns void and writes no array: nothing of it to compare.
#include <cstdint>

void touch_ref(const std::uint8_t* x);
void touch_read(const std::uint8_t* x);

#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(touch, in<std::uint8_t>(4), touch_ref) variant(touch, read, touch_read)
