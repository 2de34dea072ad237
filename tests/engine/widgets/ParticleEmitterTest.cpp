// Particle settings from a plist dictionary, clamping of absurd values, and the emitter's
// particle counts over time under a fixed seed.
#include <gtest/gtest.h>

#include <cmath>   // std::nan
#include <limits>  // std::numeric_limits

#include "engine/render/ParticleEmitter.h"

namespace tw {
namespace {

// Checks how particle settings are read from a dictionary and how an emitter behaves when it is
// stepped by hand. The tests start from the dictionary made by burstSettings, change entries where
// they need to and turn it into ParticleSettings. Those that run an emitter then pass the settings
// and a seed to setup before calling update once per frame. Time moves on only by the step handed
// to update, so the particle counts can be worked out frame by frame.
constexpr float kFrame = 1.f / 60.f;

// The numbers are tied together: 60 a second for 0.5 s would make 30 particles, but the maximum of
// 20 is reached first, around frame 20. With no lifespan variance, a particle born in frame 20
// goes about 60 frames later. Changing a value here shifts the counts expected further down.
ValueMap burstSettings() {
    ValueMap map;
    map["textureFileName"] = Value("spark.png");
    map["maxParticles"] = Value(20);
    map["duration"] = Value(0.5);
    map["emissionRate"] = Value(60.0);  // one per frame
    map["particleLifespan"] = Value(1.0);
    map["particleLifespanVariance"] = Value(0.0);
    map["angle"] = Value(90.0);
    map["angleVariance"] = Value(10.0);
    map["speed"] = Value(100.0);
    map["speedVariance"] = Value(20.0);
    map["gravityx"] = Value(0.0);
    map["gravityy"] = Value(-50.0);
    map["sourcePositionVariancex"] = Value(5.0);
    map["startParticleSize"] = Value(16.0);
    map["finishParticleSize"] = Value(4.0);
    map["startColorAlpha"] = Value(1.0);
    map["finishColorAlpha"] = Value(0.0);
    map["blendAdditive"] = Value(true);
    map["rotationEnd"] = Value(90.0);
    return map;
}

TEST(ParticleSettings, ReadsTheAgreedKeys) {
    // Starts at -1 so that the check for 0 also proves the count is written when nothing was
    // clamped.
    int clamped = -1;
    const ParticleSettings s = ParticleSettings::fromValueMap(burstSettings(), &clamped);
    EXPECT_EQ(clamped, 0);
    EXPECT_EQ(s.textureFileName, "spark.png");
    EXPECT_EQ(s.maxParticles, 20);
    EXPECT_FLOAT_EQ(s.duration, 0.5f);
    EXPECT_FLOAT_EQ(s.emissionRate, 60.f);
    EXPECT_FLOAT_EQ(s.gravity.y, -50.f);
    EXPECT_FLOAT_EQ(s.positionVariance.x, 5.f);
    EXPECT_FLOAT_EQ(s.endSize, 4.f);
    EXPECT_FLOAT_EQ(s.endColor.a, 0.f);
    EXPECT_TRUE(s.additive);
    EXPECT_FLOAT_EQ(s.endSpin, 90.f);

    // Without an emission rate, the pool is refilled once per lifespan.
    ValueMap map = burstSettings();
    // With the rate missing it is worked out as maximum over lifespan: 20 particles / 2 s = 10 a
    // second.
    map.erase("emissionRate");
    map["particleLifespan"] = Value(2.0);
    EXPECT_FLOAT_EQ(ParticleSettings::fromValueMap(map).emissionRate, 10.f);
}

TEST(ParticleSettings, ClampsAbsurdValues) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    ValueMap map = burstSettings();
    // Six entries are spoiled from here to the duration, one per kind of bad value, which is why
    // the clamp count below must be exactly 6.
    map["maxParticles"] = Value(2000000000);
    map["startParticleSize"] = Value(-8.0);
    map["particleLifespan"] = Value(static_cast<double>(nan));
    map["speed"] = Value(static_cast<double>(inf));
    map["startColorRed"] = Value(7.0);
    map["duration"] = Value(-3.0);
    int clamped = 0;
    const ParticleSettings s = ParticleSettings::fromValueMap(map, &clamped);
    EXPECT_EQ(clamped, 6);
    EXPECT_EQ(s.maxParticles, ParticleSettings::kMaxParticles);
    EXPECT_FLOAT_EQ(s.startSize, 0.f);
    EXPECT_FLOAT_EQ(s.life, 0.f);
    // Only finiteness is required, so the limit for speed can change without breaking this test.
    EXPECT_TRUE(std::isfinite(s.speed));
    EXPECT_FLOAT_EQ(s.startColor.r, 1.f);
    // A negative duration becomes exactly -1, the value that means endless emission.
    EXPECT_FLOAT_EQ(s.duration, -1.f);

    map = burstSettings();
    map["maxParticles"] = Value(-5);
    EXPECT_EQ(ParticleSettings::fromValueMap(map).maxParticles, 0);
    // An emitter with zero-life settings still runs without dividing by zero.
    ParticleEmitter emitter;
    // Reuses the clamped settings, so this emitter has a lifespan of 0 and no end to its emission.
    emitter.setup(s, 7);
    for (int i = 0; i < 120; ++i) emitter.update(kFrame, Vec2());
    EXPECT_LE(emitter.particleCount(), emitter.totalParticles());
}

TEST(ParticleEmitter, CountsOverTimeThenFinishes) {
    ParticleEmitter emitter;
    emitter.setup(ParticleSettings::fromValueMap(burstSettings()), 42);
    // One particle per frame for the 0.5 s (30 frames) of emission, at most 20 alive.
    for (int frame = 1; frame <= 10; ++frame) emitter.update(kFrame, Vec2(100, 100));
    EXPECT_EQ(emitter.particleCount(), 10);
    for (int frame = 11; frame <= 30; ++frame) emitter.update(kFrame, Vec2(100, 100));
    EXPECT_EQ(emitter.particleCount(), 20);
    // Emission is over but 20 particles are still alive, so the emitter is inactive without being
    // finished. Whoever removes an emitter must wait for the second state, or live particles
    // vanish.
    EXPECT_FALSE(emitter.isActive());
    EXPECT_FALSE(emitter.isFinished());
    // Each particle lives one second: all are gone a second after the last was made.
    for (int frame = 31; frame <= 95; ++frame) emitter.update(kFrame, Vec2(100, 100));
    EXPECT_EQ(emitter.particleCount(), 0);
    EXPECT_TRUE(emitter.isFinished());
}

TEST(ParticleEmitter, TotalParticlesCapsTheLiveCount) {
    ValueMap map = burstSettings();
    map["duration"] = Value(-1.0);
    ParticleEmitter emitter;
    emitter.setup(ParticleSettings::fromValueMap(map), 1);
    // Lowers the maximum of 20 from the settings to 10. At 60 a second with one-second lives, the
    // cap and not the rate is what limits the count.
    emitter.setTotalParticles(10);
    for (int frame = 0; frame < 300; ++frame) {
        emitter.update(kFrame, Vec2());
        ASSERT_LE(emitter.particleCount(), 10) << "frame " << frame;
    }
    // After five seconds the early particles have long died, so a full 10 shows that freed places
    // are filled again.
    EXPECT_EQ(emitter.particleCount(), 10);
    EXPECT_TRUE(emitter.isActive());  // forever
    // The setter is held to the same upper limit as the dictionary entry.
    emitter.setTotalParticles(1 << 30);
    EXPECT_EQ(emitter.totalParticles(), ParticleSettings::kMaxParticles);
}

TEST(ParticleEmitter, SameSeedSameParticlesDifferentSeedDifferent) {
    const ParticleSettings s = ParticleSettings::fromValueMap(burstSettings());
    ParticleEmitter a, b, c;
    a.setup(s, 99);
    b.setup(s, 99);
    c.setup(s, 100);
    // Twenty frames are a third of a second, shorter than one life, so no particle has died and
    // the same index means the same birth in both emitters.
    for (int frame = 0; frame < 20; ++frame) {
        a.update(kFrame, Vec2(50, 50));
        b.update(kFrame, Vec2(50, 50));
        c.update(kFrame, Vec2(50, 50));
    }
    ASSERT_EQ(a.particleCount(), b.particleCount());
    bool anyDifferent = false;
    for (int i = 0; i < a.particleCount(); ++i) {
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position) << i;
        if (a.particles()[i].position != c.particles()[i].position) anyDifferent = true;
        // Launched upwards (90° ± 10°) from around the source, falling under gravity.
        EXPECT_GT(a.particles()[i].velocity.y, 0.f);
        // The source spreads by 5, and the fastest, most tilted launch drifts about 120 × sin 10°
        // × 1/3 s, roughly 7, so 25 leaves ample room.
        EXPECT_NEAR(a.particles()[i].position.x, 50.f, 5.f + 20.f);
        EXPECT_LE(a.particles()[i].size, 16.f);
    }
    // One differing position is enough; single particles may agree by chance under two seeds.
    EXPECT_TRUE(anyDifferent);
}

}  // namespace
}  // namespace tw
