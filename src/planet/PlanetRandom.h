#pragma once

#include <cstdint>

// The planet's own 15-bit generator (0 to 32767, the C library's portable range), so that the
// planet's reseeding leaves the sequence of the program's shared generator alone.
class PlanetRandom {
  public:
    static constexpr int kMax = 32767;
    void seed(uint32_t value) { state_ = value; }
    int next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }

  private:
    uint32_t state_ = 1;
};

PlanetRandom& planetRandom();
