// Deterministic randomness for the art: a small seeded generator and 2-D value noise. Nothing
// here reads the clock, so the same seeds always draw the same pictures.
#pragma once

#include <cstdint>  // uint32_t, uint64_t

namespace art {

/// SplitMix64-style generator; every family seeds its own from a fixed number.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next();
    /// Uniform in [0, 1).
    double uniform();
    /// Uniform in [a, b).
    double range(double a, double b) { return a + (b - a) * uniform(); }
    /// Integer in [a, b] inclusive.
    int intIn(int a, int b);

private:
    uint64_t state_;
};

/// Smooth value noise in [0, 1] on a unit lattice, seeded.
double valueNoise(double x, double y, uint32_t seed);
/// Fractal sum of `octaves` noise layers (each twice the frequency, half the weight), in [0, 1].
double fbm(double x, double y, uint32_t seed, int octaves);
/// Ridged noise (sharp creases, like cracks or strata), in [0, 1].
double ridged(double x, double y, uint32_t seed, int octaves);

/// Hermite smoothstep of t between edges e0 and e1.
double smoothstep(double e0, double e1, double t);

}  // namespace art
