// The library's divide, never by 0: of variable time, in a unit of its own.
#include "library.h"

#ifndef LIBRARY_NUMERATOR
#error "compile.txt defines LIBRARY_NUMERATOR"
#endif

uint32_t library_share(uint32_t word)
{
    return LIBRARY_NUMERATOR / (word | 1U);
}
