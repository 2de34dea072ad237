// Integer arithmetic that stops at the ends of the int range instead of overflowing: totals
// read from a profile (which a player can edit) may start anywhere up to INT_MAX.
#pragma once

#include <climits>  // INT_MAX, INT_MIN

namespace tw {

/// a + b, held at INT_MAX or INT_MIN when the true sum lies beyond.
inline int saturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

/// a * b, held at INT_MAX or INT_MIN when the true product lies beyond.
inline int saturatingMultiply(int a, int b) {
    int product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) == (b < 0) ? INT_MAX : INT_MIN;
}

}  // namespace tw
