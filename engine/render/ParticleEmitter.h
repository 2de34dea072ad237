// The simulation behind ParticleSystem: emitter settings (read from a particle plist), a fixed
// pool of particles, emission over time, motion under gravity, size/colour/rotation blending
// over each particle's life, and a small seeded random generator so that a run with a fixed
// seed looks the same every time. No drawing and no node here.
#pragma once

#include <cstdint>  // uint32_t, uint64_t
#include <string>   // std::string
#include <vector>   // particle pool

#include "engine/core/Types.h"  // Vec2, Color4F
#include "engine/io/Value.h"    // ValueMap

namespace tw {

/// xorshift64*: tiny, fast, good enough for visual noise; never returns the same stream for two
/// different non-zero seeds.
class ParticleRandom {
public:
    explicit ParticleRandom(uint64_t seed = 0x9E3779B97F4A7C15ull) { reseed(seed); }
    void reseed(uint64_t seed) { state_ = seed ? seed : 0x9E3779B97F4A7C15ull; }
    uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    /// The state next() steps from; reseed(state()) goes back to it.
    uint64_t state() const { return state_; }
    /// Uniform in [-1, 1).
    float minusOneToOne() { return static_cast<float>(next() >> 40) / 8388608.f - 1.f; }

private:
    uint64_t state_;
};

/// Emitter settings. Plist keys (all optional; missing numbers read 0 unless noted):
///   textureFileName               particle picture, looked up through FileUtils
///   maxParticles                  particles alive at once (pool size), clamped to 0..kMaxParticles
///   duration                      seconds of emission; -1 = forever
///   emissionRate                  particles per second; 0 or absent = maxParticles / particleLifespan
///   particleLifespan(+Variance)   seconds each particle lives
///   angle(+Variance)              degrees, counter-clockwise from +x, direction of launch
///   speed(+Variance)              points per second
///   gravityx, gravityy            points per second², added to every particle's velocity
///   sourcePositionVariancex/y     points, random spread of the launch position
///   startParticleSize(+Variance)  points (width of the square picture)
///   finishParticleSize(+Variance) points; -1 = keep the start size
///   startColorRed/Green/Blue/Alpha, startColorVarianceRed/...   0..1
///   finishColorRed/Green/Blue/Alpha, finishColorVarianceRed/... 0..1
///   blendAdditive                 true: glowing (additive) blending
///   rotationStart(+Variance), rotationEnd(+Variance)  degrees, clockwise
/// Absurd values (NaN, infinities, negative sizes, spans or rates, huge counts) are clamped
/// to the nearest sensible value.
struct ParticleSettings {
    static constexpr int kMaxParticles = 5000;
    static constexpr float kKeepStartSize = -1.f;

    std::string textureFileName;
    int maxParticles = 0;
    float duration = -1.f;
    float emissionRate = 0.f;
    float life = 0.f, lifeVariance = 0.f;
    float angle = 0.f, angleVariance = 0.f;
    float speed = 0.f, speedVariance = 0.f;
    Vec2 gravity;
    Vec2 positionVariance;
    float startSize = 0.f, startSizeVariance = 0.f;
    float endSize = 0.f, endSizeVariance = 0.f;
    Color4F startColor, startColorVariance{0, 0, 0, 0};
    Color4F endColor, endColorVariance{0, 0, 0, 0};
    bool additive = false;
    float startSpin = 0.f, startSpinVariance = 0.f;
    float endSpin = 0.f, endSpinVariance = 0.f;

    /// Reads the keys above from a particle plist's root dictionary. Counts how many values had
    /// to be clamped in `clampedCount` (may be null) so the loader can log them once.
    static ParticleSettings fromValueMap(const ValueMap& map, int* clampedCount = nullptr);
    /// Makes every field sane (see above); returns how many were changed.
    int sanitize();
};

struct Particle {
    Vec2 position;  ///< in the emitter's parent space (particles stay where they were launched)
    Vec2 velocity;  ///< points per second
    Color4F color, deltaColor;  ///< deltaColor per second
    float size = 0.f, deltaSize = 0.f;
    float rotation = 0.f, deltaRotation = 0.f;
    float timeToLive = 0.f;
};

class ParticleEmitter {
public:
    /// Takes sanitized settings; the pool is allocated here (and in setTotalParticles) only.
    void setup(const ParticleSettings& settings, uint64_t seed);

    /// Advances by `dt` seconds: ages and moves particles, then emits new ones at `source`
    /// (parent-space position of the emitter) while active.
    void update(float dt, Vec2 source);

    /// Largest number alive at once; shrinks or grows the pool (allocates; call at set-up).
    void setTotalParticles(int count);
    int totalParticles() const { return total_; }
    int particleCount() const { return count_; }
    const Particle* particles() const { return pool_.data(); }

    /// Stops emitting; live particles finish their lives.
    void stop() { active_ = false; }
    /// Starts again from time 0 with no particles.
    void reset();
    /// Starts again from time 0 with no particles, drawing from a new `seed` (as setup does).
    void restart(uint64_t seed) {
        random_.reseed(seed);
        reset();
    }
    bool isActive() const { return active_; }
    /// Not emitting any more and no particle left.
    bool isFinished() const { return !active_ && count_ == 0; }
    const ParticleSettings& settings() const { return settings_; }

private:
    void emit(Vec2 source);

    ParticleSettings settings_;
    ParticleRandom random_;
    std::vector<Particle> pool_;
    int total_ = 0;
    int count_ = 0;
    float emitCounter_ = 0.f;
    float elapsed_ = 0.f;
    bool active_ = false;
};

}  // namespace tw
