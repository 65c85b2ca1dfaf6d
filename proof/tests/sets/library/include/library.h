/* The library's own header, in C and C++: a byte's share of LIBRARY_NUMERATOR by a word (divide.c). */
#ifndef LIBRARY_H
#define LIBRARY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif
uint32_t library_share(uint32_t word);
#ifdef __cplusplus
}
#endif

#endif
