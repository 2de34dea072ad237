// Seeded generator and value noise.
#include "assets/artgen/Noise.h"

#include <cmath>  // std::floor, std::fabs

namespace art {

// The counter moves by an odd constant, so it passes through all 2^64 values before repeating. The
// shifts and multiplications work on a copy and are never written back to state_.
uint64_t Rng::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 53 bits fill a double's mantissa, and the factor is 2^-53. The largest result is 1 -
// 2^-53, so 1 is never returned.
double Rng::uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

// Requires a <= b. With a = 3 and b = 5 the modulus is 3, so the remainders 0 to 2 give 3 to 5.
int Rng::intIn(int a, int b) { return a + int(next() % uint64_t(b - a + 1)); }

namespace {

uint32_t hash2(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

double lattice(int x, int y, uint32_t seed) { return (hash2(x, y, seed) & 0xFFFFFF) / double(0xFFFFFF); }

}  // namespace

double smoothstep(double e0, double e1, double t) {
    double x = (t - e0) / (e1 - e0);
    x = x < 0 ? 0 : (x > 1 ? 1 : x);
    return x * x * (3 - 2 * x);
}

double valueNoise(double x, double y, uint32_t seed) {
    // Floor, not a plain cast, keeps cells even across zero: x = -0.25 falls in cell -1 with tx =
    // 0.75.
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    double tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    const double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double fbm(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, weight = 0.5, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * valueNoise(x, y, seed + uint32_t(i) * 101u);
        total += weight;
        x *= 2.03;
        y *= 2.03;
        weight *= 0.5;
    }
    // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875, and dividing by that restores the full
    // range. At least one octave is required, since none would give 0 / 0.
    return sum / total;
}

double ridged(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, weight = 0.5, total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Folds the noise about its middle: 0.5 becomes the crest 1, while 0 and 1 both become 0.
        // Squaring below narrows the crest.
        const double n = 1 - std::fabs(2 * valueNoise(x, y, seed + uint32_t(i) * 131u) - 1);
        sum += weight * n * n;
        total += weight;
        x *= 2.1;
        y *= 2.1;
        weight *= 0.5;
    }
    return sum / total;
}

}  // namespace art
