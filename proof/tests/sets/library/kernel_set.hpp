// A kernel set built as a library's own build builds it, for the proof's own tests (matrix_of_set_library):
// two sources that each define a static helper named top, a source that narrows without a cast (which
// compile.txt's own -Wconversion warns of, and which must build), a header of an include folder and a
// define that compile.txt gives, and a kernel whose divide lies in a helper of another source
// (library_share, in divide.c): out of line and in its loop the scan names the divide as the helper's
// ("div@library_share"), for the kernel's unit does not see the helper, where a loop that inlined it
// would show "div".
#pragma once

#include <cstdint>

#include "library.h"

std::uint8_t clamp_ref(std::int16_t n);
std::uint8_t clamp_masks(std::int16_t n);
std::int8_t sign_ref(std::int16_t n);
std::int8_t sign_masks(std::int16_t n);
std::uint8_t share_ref(std::int16_t n);
std::uint8_t share_word(std::int16_t n);

// clang-format off
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(clamp, -32768, 32768, clamp_ref)                                                                    \
    variant(clamp, masks, clamp_masks)                                                                       \
    pass(sign, -32768, 32768, sign_ref)                                                                      \
    variant(sign, masks, sign_masks)                                                                         \
    pass(share, -32768, 32768, share_ref)                                                                    \
    variant(share, word, share_word)
// clang-format on
