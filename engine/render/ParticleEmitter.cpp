// Particle emitter: settings from a plist, clamping, emission and per-particle motion.
//
// Index: 1. settings (reading, clamping)  2. pool and emission  3. per-frame update
#include "engine/render/ParticleEmitter.h"

#include <algorithm>  // std::clamp, std::min
#include <cmath>      // std::isfinite, std::cos, std::sin

namespace tw {
namespace {

// Simulates particles in a packed pool: settings are read and clamped, setup sizes the pool, and
// update ages, moves and emits. The first count_ entries of the pool are the live particles, and
// everything else relies on that. Each launch picks its random start and end values once and
// stores them as rates per second, so a frame only adds rate times dt. Call setup before the first
// update, since it supplies the settings, seed and pool and turns emission on.
constexpr float kPi = 3.14159265358979f;
constexpr float kMinLife = 1.f / 600.f;     ///< a particle lives at least a tenth of a frame
constexpr float kMaxSeconds = 3600.f;       ///< lifetimes and durations beyond an hour are nonsense
constexpr float kMaxMagnitude = 1.0e6f;     ///< points, points/s, degrees: beyond this is nonsense
// Caps both a rate read from the settings and one derived from pool size and lifetime.
constexpr float kMaxEmissionRate = 100000.f;

// ---------------------------------------------------------------------------------------------
// 1. Settings

float readFloat(const ValueMap& map, const char* key, float fallback) {
    const Value& value = valueForKey(map, key);
    if (value.isNull()) return fallback;
    return value.asFloat(fallback);
}

/// Replaces `*v` by a value in [lo, hi] (NaN becomes `nanValue`); counts changes.
void clampValue(float* v, float lo, float hi, float nanValue, int* changed) {
    // NaN has to be caught first, because std::clamp would hand it back unchanged. Infinities need
    // no such case; they land on the nearer bound.
    if (std::isnan(*v)) { *v = nanValue; ++*changed; return; }
    const float clamped = std::clamp(*v, lo, hi);
    if (clamped != *v) { *v = clamped; ++*changed; }
}

// A NaN channel becomes 1, the same value that a missing colour key gets.
void clampColor(Color4F* c, int* changed) {
    clampValue(&c->r, 0.f, 1.f, 1.f, changed);
    clampValue(&c->g, 0.f, 1.f, 1.f, changed);
    clampValue(&c->b, 0.f, 1.f, 1.f, changed);
    clampValue(&c->a, 0.f, 1.f, 1.f, changed);
}

// A NaN variance becomes 0, so the channel simply has no random spread.
void clampColorVariance(Color4F* c, int* changed) {
    clampValue(&c->r, 0.f, 1.f, 0.f, changed);
    clampValue(&c->g, 0.f, 1.f, 0.f, changed);
    clampValue(&c->b, 0.f, 1.f, 0.f, changed);
    clampValue(&c->a, 0.f, 1.f, 0.f, changed);
}

// A base of 2 with variance 0.5 gives values between 1.5 and 2.5. The result is not limited here,
// so callers that need a range clamp it themselves.
float randomized(ParticleRandom& random, float base, float variance) {
    return base + variance * random.minusOneToOne();
}

// Each channel gets its own random number, so the hue can shift as well as the brightness.
// Clamping follows the spread because a base of 0.9 with variance 0.3 can reach 1.2.
Color4F randomizedColor(ParticleRandom& random, const Color4F& base, const Color4F& variance) {
    return Color4F(std::clamp(randomized(random, base.r, variance.r), 0.f, 1.f),
                   std::clamp(randomized(random, base.g, variance.g), 0.f, 1.f),
                   std::clamp(randomized(random, base.b, variance.b), 0.f, 1.f),
                   std::clamp(randomized(random, base.a, variance.a), 0.f, 1.f));
}

}  // namespace

ParticleSettings ParticleSettings::fromValueMap(const ValueMap& map, int* clampedCount) {
    ParticleSettings s;
    s.textureFileName = stringForKey(map, "textureFileName");
    const float maxParticles = readFloat(map, "maxParticles", 0.f);
    // Clamped before the cast, since converting a float outside the int range is undefined. The
    // limits sit one step outside the valid range so that sanitize() still notices and counts the
    // value: 9000 becomes 5001 here and 5000 there.
    s.maxParticles = std::isfinite(maxParticles)
                         ? static_cast<int>(std::clamp(maxParticles, -1.f, float(kMaxParticles) + 1.f))
                         : kMaxParticles + 1;  // out of range on purpose: sanitize() counts it
    s.duration = readFloat(map, "duration", -1.f);
    s.emissionRate = readFloat(map, "emissionRate", 0.f);
    s.life = readFloat(map, "particleLifespan", 0.f);
    s.lifeVariance = readFloat(map, "particleLifespanVariance", 0.f);
    s.angle = readFloat(map, "angle", 0.f);
    s.angleVariance = readFloat(map, "angleVariance", 0.f);
    s.speed = readFloat(map, "speed", 0.f);
    s.speedVariance = readFloat(map, "speedVariance", 0.f);
    s.gravity = Vec2(readFloat(map, "gravityx", 0.f), readFloat(map, "gravityy", 0.f));
    s.positionVariance = Vec2(readFloat(map, "sourcePositionVariancex", 0.f),
                              readFloat(map, "sourcePositionVariancey", 0.f));
    s.startSize = readFloat(map, "startParticleSize", 0.f);
    s.startSizeVariance = readFloat(map, "startParticleSizeVariance", 0.f);
    s.endSize = readFloat(map, "finishParticleSize", 0.f);
    s.endSizeVariance = readFloat(map, "finishParticleSizeVariance", 0.f);
    s.startColor = Color4F(readFloat(map, "startColorRed", 1.f), readFloat(map, "startColorGreen", 1.f),
                           readFloat(map, "startColorBlue", 1.f), readFloat(map, "startColorAlpha", 1.f));
    s.startColorVariance =
        Color4F(readFloat(map, "startColorVarianceRed", 0.f), readFloat(map, "startColorVarianceGreen", 0.f),
                readFloat(map, "startColorVarianceBlue", 0.f), readFloat(map, "startColorVarianceAlpha", 0.f));
    s.endColor = Color4F(readFloat(map, "finishColorRed", 1.f), readFloat(map, "finishColorGreen", 1.f),
                         readFloat(map, "finishColorBlue", 1.f), readFloat(map, "finishColorAlpha", 1.f));
    s.endColorVariance =
        Color4F(readFloat(map, "finishColorVarianceRed", 0.f), readFloat(map, "finishColorVarianceGreen", 0.f),
                readFloat(map, "finishColorVarianceBlue", 0.f), readFloat(map, "finishColorVarianceAlpha", 0.f));
    s.additive = valueForKey(map, "blendAdditive").asBool(false);
    s.startSpin = readFloat(map, "rotationStart", 0.f);
    s.startSpinVariance = readFloat(map, "rotationStartVariance", 0.f);
    s.endSpin = readFloat(map, "rotationEnd", 0.f);
    s.endSpinVariance = readFloat(map, "rotationEndVariance", 0.f);
    // Runs once all fields are filled, because the emission rate may be derived from maxParticles
    // and life.
    const int changed = s.sanitize();
    if (clampedCount) *clampedCount = changed;
    return s;
}

int ParticleSettings::sanitize() {
    int changed = 0;
    if (maxParticles < 0 || maxParticles > kMaxParticles) {
        maxParticles = std::clamp(maxParticles, 0, kMaxParticles);
        ++changed;
    }
    // Duration: -1 (or any negative) means forever; keep -1 as the one spelling of it.
    if (std::isnan(duration)) { duration = -1.f; ++changed; }
    else if (duration < 0.f && duration != -1.f) { duration = -1.f; ++changed; }
    else if (duration > kMaxSeconds) { duration = -1.f; ++changed; }
    // Zero is accepted here; emit() applies the minimum lifetime after adding the variance.
    clampValue(&life, 0.f, kMaxSeconds, 0.f, &changed);
    clampValue(&lifeVariance, 0.f, kMaxSeconds, 0.f, &changed);
    clampValue(&emissionRate, 0.f, kMaxEmissionRate, 0.f, &changed);
    clampValue(&angle, -kMaxMagnitude, kMaxMagnitude, 0.f, &changed);
    clampValue(&angleVariance, 0.f, kMaxMagnitude, 0.f, &changed);
    clampValue(&speed, -kMaxMagnitude, kMaxMagnitude, 0.f, &changed);
    clampValue(&speedVariance, 0.f, kMaxMagnitude, 0.f, &changed);
    clampValue(&gravity.x, -kMaxMagnitude, kMaxMagnitude, 0.f, &changed);
    clampValue(&gravity.y, -kMaxMagnitude, kMaxMagnitude, 0.f, &changed);
    clampValue(&positionVariance.x, 0.f, kMaxMagnitude, 0.f, &changed);
    clampValue(&positionVariance.y, 0.f, kMaxMagnitude, 0.f, &changed);
    clampValue(&startSize, 0.f, kMaxMagnitude, 0.f, &changed);
    clampValue(&startSizeVariance, 0.f, kMaxMagnitude, 0.f, &changed);
    // Exactly -1 is a marker for keeping the start size, and clamping would turn it into 0, a
    // particle that shrinks away. Other negative sizes do become 0.
    if (endSize != kKeepStartSize) clampValue(&endSize, 0.f, kMaxMagnitude, 0.f, &changed);
    clampValue(&endSizeVariance, 0.f, kMaxMagnitude, 0.f, &changed);
    clampColor(&startColor, &changed);
    clampColor(&endColor, &changed);
    clampColorVariance(&startColorVariance, &changed);
    clampColorVariance(&endColorVariance, &changed);
    clampValue(&startSpin, -kMaxMagnitude, kMaxMagnitude, 0.f, &changed);
    clampValue(&startSpinVariance, 0.f, kMaxMagnitude, 0.f, &changed);
    clampValue(&endSpin, -kMaxMagnitude, kMaxMagnitude, 0.f, &changed);
    clampValue(&endSpinVariance, 0.f, kMaxMagnitude, 0.f, &changed);
    // Needs the clamped maxParticles and life. 200 particles living 4 seconds give 50 per second,
    // about enough to keep the pool full. A negative or NaN rate was set to 0 above and so is
    // derived too. This step is not counted as a change, and with a life of 0 the rate stays 0 and
    // nothing is emitted.
    if (emissionRate == 0.f && life > 0.f) {
        emissionRate = std::min(kMaxEmissionRate, static_cast<float>(maxParticles) / life);
    }
    return changed;
}

// ---------------------------------------------------------------------------------------------
// 2. Pool and emission

void ParticleEmitter::setup(const ParticleSettings& settings, uint64_t seed) {
    settings_ = settings;
    // The same seed with the same settings and the same sequence of updates repeats the run.
    random_.reseed(seed);
    setTotalParticles(settings_.maxParticles);
    reset();
}

void ParticleEmitter::setTotalParticles(int count) {
    total_ = std::clamp(count, 0, ParticleSettings::kMaxParticles);
    // Resizing may move the storage, so a pointer obtained from particles() must be fetched again
    // afterwards.
    pool_.resize(static_cast<size_t>(total_));
    // Shrinking drops the particles at the end of the pool; without this cap count_ would reach
    // past it.
    count_ = std::min(count_, total_);
}

void ParticleEmitter::reset() {
    // The pool is not wiped, because emit() writes every field of a slot before it is used. The
    // random generator is not reseeded either, so a restarted run continues the stream and looks
    // different from the first.
    count_ = 0;
    emitCounter_ = 0.f;
    elapsed_ = 0.f;
    active_ = true;
}

void ParticleEmitter::emit(Vec2 source) {
    // Takes the slot right after the live particles. There is no bounds check here: the caller
    // must make sure that count_ < total_, as the loop in update() does.
    Particle& p = pool_[static_cast<size_t>(count_++)];
    const ParticleSettings& s = settings_;
    // A variance larger than the life can give zero or less; the floor keeps the lifetime
    // positive, so the division for inverseLife below stays valid. Adding, removing or reordering
    // random draws in this method changes the look of every fixed seed.
    p.timeToLive = std::max(kMinLife, randomized(random_, s.life, s.lifeVariance));
    p.position = Vec2(source.x + s.positionVariance.x * random_.minusOneToOne(),
                      source.y + s.positionVariance.y * random_.minusOneToOne());

    const float radians = randomized(random_, s.angle, s.angleVariance) * kPi / 180.f;
    // With variance above the base the speed can turn negative, which launches the particle in the
    // opposite direction.
    const float speed = randomized(random_, s.speed, s.speedVariance);
    p.velocity = Vec2(std::cos(radians) * speed, std::sin(radians) * speed);

    const Color4F start = randomizedColor(random_, s.startColor, s.startColorVariance);
    const Color4F end = randomizedColor(random_, s.endColor, s.endColorVariance);
    // Turns a total change into a rate per second: alpha going from 1 to 0 over 2 seconds gives
    // -0.5.
    const float inverseLife = 1.f / p.timeToLive;
    p.color = start;
    p.deltaColor = Color4F((end.r - start.r) * inverseLife, (end.g - start.g) * inverseLife,
                           (end.b - start.b) * inverseLife, (end.a - start.a) * inverseLife);

    const float startSize = std::max(0.f, randomized(random_, s.startSize, s.startSizeVariance));
    p.size = startSize;
    // Tests the setting itself, before any variance, so endSizeVariance has no effect in this
    // mode.
    if (s.endSize == ParticleSettings::kKeepStartSize) {
        p.deltaSize = 0.f;
    } else {
        const float endSize = std::max(0.f, randomized(random_, s.endSize, s.endSizeVariance));
        p.deltaSize = (endSize - startSize) * inverseLife;
    }

    // Rotation is not wrapped to one turn, so going from 0 to 720 degrees makes two full turns
    // over the lifetime.
    const float startSpin = randomized(random_, s.startSpin, s.startSpinVariance);
    const float endSpin = randomized(random_, s.endSpin, s.endSpinVariance);
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * inverseLife;
}

// ---------------------------------------------------------------------------------------------
// 3. Per-frame update

void ParticleEmitter::update(float dt, Vec2 source) {
    // Written as a negation so that NaN is refused along with zero and negative steps. An infinite
    // step would spoil positions and the emission counter.
    if (!(dt > 0.f) || !std::isfinite(dt)) return;

    // Age and move the live particles; a dead one is replaced by the last live one so the pool
    // stays packed without allocation.
    for (int i = 0; i < count_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) {
            // The index stays put because this slot now holds a particle that has not been aged
            // yet. With three alive and the first one dying, slot 2 moves to slot 0 and is handled
            // next.
            p = pool_[static_cast<size_t>(--count_)];
            continue;
        }
        // Velocity is updated before position, so gravity already counts in this step: from rest
        // with gravity -100 and dt 0.1, velocity becomes -10 and the particle moves by -1.
        p.velocity += settings_.gravity * dt;
        p.position += p.velocity * dt;
        p.color.r = std::clamp(p.color.r + p.deltaColor.r * dt, 0.f, 1.f);
        p.color.g = std::clamp(p.color.g + p.deltaColor.g * dt, 0.f, 1.f);
        p.color.b = std::clamp(p.color.b + p.deltaColor.b * dt, 0.f, 1.f);
        p.color.a = std::clamp(p.color.a + p.deltaColor.a * dt, 0.f, 1.f);
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Placed after the motion loop so that particles still finish their lives once emission has
    // stopped.
    if (!active_) return;
    if (settings_.emissionRate > 0.f) {
        const float interval = 1.f / settings_.emissionRate;
        // Time left over carries into the next frame, which keeps the average rate independent of
        // the frame length. At 50 per second the interval is 0.02, so a dt of 0.05 emits two
        // particles and keeps 0.01.
        if (count_ < total_) emitCounter_ += dt;
        while (count_ < total_ && emitCounter_ >= interval) {
            // Particles launched here are first aged and moved by the next update.
            emit(source);
            emitCounter_ -= interval;
        }
        // A full pool does not bank emissions for later bursts.
        if (count_ >= total_) emitCounter_ = std::min(emitCounter_, interval);
    }
    elapsed_ += dt;
    // Checked after emission, so even a duration of 0 gets one update in which to emit. The value
    // -1 fails the first test and never ends.
    if (settings_.duration >= 0.f && elapsed_ >= settings_.duration) active_ = false;
}

}  // namespace tw
