// The game's random numbers: the generator matches the C library's 48-bit family, the two range
// functions stay inside their ranges, and a seed reproduces a sequence.
#include <stdlib.h>  // srand48, lrand48, drand48 (the reference on this machine)

#include <set>     // std::set
#include <vector>  // std::vector

#include <gtest/gtest.h>

#include "profile/Rand48.h"
#include "profile/Utility.h"

TEST(Rand48, MatchesTheCLibraryFamilyForSeveralSeeds) {
    for (long seed : {0L, 1L, 7L, 12345L, -1L, 0x7FFFFFFFL, 0x123456789L}) {
        Rand48 ours;
        ours.seed(seed);
        srand48(seed);
        for (int i = 0; i < 2000; ++i) {
            const long expected = lrand48();
            const long got = ours.nextNonNegative31();
            ASSERT_EQ(expected, got) << "seed " << seed << " draw " << i;
        }
        EXPECT_EQ(drand48(), ours.nextUnit()) << "seed " << seed;
    }
}

TEST(UtilityRandom, IntegerRangeExcludesTheUpperBound) {
    seedRandomGenerator(42);
    std::set<int> seenEight;
    for (int i = 0; i < 4000; ++i) {
        const int v = Utility::randomIntBetween(25, 30);
        ASSERT_GE(v, 25);
        ASSERT_LT(v, 30);
        seenEight.insert(Utility::randomIntBetween(0, 8));
    }
    EXPECT_EQ((std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}), seenEight);
    EXPECT_EQ(5, Utility::randomIntBetween(5, 5));
    const int wide = Utility::randomIntBetween(-2000000000, 2000000000);
    EXPECT_GE(wide, -2000000000);
    EXPECT_LT(wide, 2000000000);
}

TEST(UtilityRandom, IntegerIsLowerBoundPlusDrawModuloSpan) {
    seedRandomGenerator(3);
    Rand48 reference;
    reference.seed(3);
    for (int i = 0; i < 100; ++i) {
        const int expected = 10 + reference.nextNonNegative31() % 7;
        ASSERT_EQ(expected, Utility::randomIntBetween(10, 17)) << "draw " << i;
    }
}

TEST(UtilityRandom, FloatRangeIsHalfOpen) {
    seedRandomGenerator(99);
    for (int i = 0; i < 4000; ++i) {
        const float v = Utility::randomFloatBetween(0.5f, 1.5f);
        ASSERT_GE(v, 0.5f);
        ASSERT_LT(v, 1.5f);
    }
    EXPECT_EQ(2.0f, Utility::randomFloatBetween(2.0f, 2.0f));
}

TEST(UtilityRandom, FloatNeverRoundsUpToTheUpperBound) {
    // Find a seed state whose next draw is the largest 31-bit values: search the draws of one
    // seed for r >= 2^31 - 64, whose quotient rounds to 1.0f in single precision.
    Rand48 probe;
    probe.seed(1);
    int index = -1;
    for (int i = 0; i < 50000000 && index < 0; ++i)
        if (probe.nextNonNegative31() >= 2147483647 - 64) index = i;
    ASSERT_GE(index, 0) << "no top draw found";
    seedRandomGenerator(1);
    for (int i = 0; i < index; ++i) Utility::randomIntBetween(0, 2);
    const float v = Utility::randomFloatBetween(0.0f, 1.0f);
    EXPECT_LT(v, 1.0f);
}

TEST(UtilityRandom, SameSeedSameSequence) {
    auto draw = [](long seed) {
        seedRandomGenerator(seed);
        std::vector<float> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(static_cast<float>(Utility::randomIntBetween(0, 1000)));
            values.push_back(Utility::randomFloatBetween(-1.f, 1.f));
        }
        return values;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}
