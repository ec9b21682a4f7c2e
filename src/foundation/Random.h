#pragma once

// The program's one pseudo-random generator, with the C library's portable range: 0 to 32767.
// Formulas written for that range take their numbers from here rather than from rand(). Any thread may
// draw; the sequence after a seed is fixed, so tests can seed it and know what follows.

inline constexpr int kZentriRandMax = 32767;

// The next number, 0 to kZentriRandMax.
int zentriRand();

// Restarts the sequence; the program starts as if seeded with 1.
void zentriSeed(unsigned seed);
