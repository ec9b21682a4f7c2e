#pragma once

#include <cstdint>

// The charge of the reaction pentagram. In this edition it never changes: full power of the one
// power type.
namespace Pentagram {

// The reaction power, 0 to 255.
inline uint32_t getLightPower() {
    return 100;
}
// The power type.
inline int32_t getLightType() {
    return 3;
}

}  // namespace Pentagram
