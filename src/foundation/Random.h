#pragma once

// The project-wide pseudo-random generator. Formulas written for a generator of 15 bits take their
// numbers from here rather than from std::rand, whose range on Linux reaches 2^31 - 1.

constexpr int kZentriRandMax = 32767;

// The next number, 0 to 32767. Safe to call from several threads.
int zentriRand();
// Restarts the sequence; the same seed gives the same sequence. The sequence starts as if seeded with 1.
void zentriSeed(unsigned seed);
