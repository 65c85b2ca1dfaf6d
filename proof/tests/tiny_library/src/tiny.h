/* A tiny library of constant-time helpers, and one that is not. */
#ifndef TINY_H
#define TINY_H

#include <stdint.h>

/* a where bit is 1, b where it is 0, by a mask. */
uint32_t tiny_select(uint32_t a, uint32_t b, uint32_t bit);
/* 1 where the 8 bytes of a and b are equal, else 0, reading every byte. */
int tiny_equal(const uint8_t a[8], const uint8_t b[8]);
/* The same, but it stops at the first byte that differs: its time tells where (left in to show a leak). */
int tiny_equal_early(const uint8_t a[8], const uint8_t b[8]);

#endif
