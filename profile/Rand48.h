// A 48-bit linear congruential generator that yields the same numbers as the POSIX drand48
// family (srand48 / lrand48 / drand48), written out so that the game's random sequence is the
// same on every platform, including those whose C library lacks that family.
#pragma once

#include <cstdint>  // uint64_t, int32_t

class Rand48 {
public:
    /// The state srand48(seed) sets: the low 32 bits of `seed` above 0x330E.
    void seed(long seed) {
        state_ = ((static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 16) | 0x330Eu) & kMask;
    }
    /// Next value as lrand48 returns it: the top 31 bits of the new state, 0 .. 2^31 - 1.
    int32_t nextNonNegative31() {
        step();
        return static_cast<int32_t>(state_ >> 17);
    }
    /// Next value as drand48 returns it: the new state / 2^48, in [0, 1).
    double nextUnit() {
        step();
        return static_cast<double>(state_) / static_cast<double>(uint64_t(1) << 48);
    }
    uint64_t state() const { return state_; }
    /// Puts back a state read with state() (only its low 48 bits count).
    void setState(uint64_t state) { state_ = state & kMask; }

private:
    static constexpr uint64_t kMultiplier = 0x5DEECE66Dull;
    static constexpr uint64_t kIncrement = 0xBull;
    static constexpr uint64_t kMask = (uint64_t(1) << 48) - 1;

    void step() { state_ = (kMultiplier * state_ + kIncrement) & kMask; }

    /// An unseeded generator starts where an unseeded drand48 family does.
    uint64_t state_ = 0x1234ABCD330Eull;
};
