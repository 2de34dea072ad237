// Utility's random numbers: one process-wide 48-bit generator, seeded only by the platform glue.
#include <cmath>    // std::nextafter
#include <cstdint>  // int64_t

#include "profile/Rand48.h"  // Rand48
#include "profile/Utility.h"

namespace {
Rand48& generator() {
    static Rand48 instance;
    return instance;
}
}  // namespace

void seedRandomGenerator(long seed) { generator().seed(seed); }
uint64_t randomGeneratorState() { return generator().state(); }
void setRandomGeneratorState(uint64_t state) { generator().setState(state); }

int Utility::randomIntBetween(int a, int b) {
    if (b == a) return a;
    // 64-bit arithmetic: b - a overflows int for ranges wider than 2^31.
    const int64_t span = static_cast<int64_t>(b) - a;
    const int64_t r = generator().nextNonNegative31();
    return static_cast<int>(a + r % span);
}

float Utility::randomFloatBetween(float a, float b) {
    if (b == a) return a;
    const double r = generator().nextNonNegative31();
    const double unit = r / 2147483648.0;  // [0, 1) exactly in double
    const float result = static_cast<float>(a + unit * (static_cast<double>(b) - a));
    // Rounding to float can land on b itself for the top draws; the range excludes b.
    if (b > a && result >= b) return std::nextafter(b, a);
    if (b < a && result <= b) return std::nextafter(b, a);
    return result;
}
