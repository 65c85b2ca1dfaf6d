// A pass of an array longer than an array argument may be.
#include <cstdint>

int zero_ref(const std::uint8_t* x);
int zero_or(const std::uint8_t* x);

#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(zero, in<std::uint8_t>(4096), zero_ref) variant(zero, or, zero_or)
