// MixLimiter: headroom make-up, peak envelope and smooth gain over the mixed 16-bit stream.
#include "engine/audio/MixLimiter.h"

#include <algorithm>  // std::max
#include <cassert>    // assert
#include <cmath>      // std::exp, std::fabs, std::lrint

namespace tw {

namespace {
constexpr float kFullScale = 32768.f;
constexpr float kSilent = 1e-6f;  // envelope below this is silence (no denormals in the decay)
}  // namespace

void MixLimiter::configure(int sampleRate, int channels, float inputGain) {
    assert(sampleRate > 0 && channels >= 1 && inputGain > 0.f);
    channels_ = channels;
    inputGain_ = inputGain;
    attack_ = 1.f - std::exp(-1.f / (kAttackSeconds * static_cast<float>(sampleRate)));
    release_ = std::exp(-1.f / (kReleaseSeconds * static_cast<float>(sampleRate)));
    envelope_ = 0.f;
    gain_ = 1.f;
}

void MixLimiter::process(int16_t* samples, size_t frameCount) {
    const float scale = inputGain_ / kFullScale;
    for (size_t frame = 0; frame < frameCount; ++frame, samples += channels_) {
        float peak = 0.f;
        for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(samples[c] * scale));

        envelope_ = std::max(peak, envelope_ * release_);
        if (envelope_ < kSilent) envelope_ = 0.f;
        const float target = envelope_ > kThreshold ? kThreshold / envelope_ : 1.f;
        if (target < gain_) gain_ += (target - gain_) * attack_;
        else gain_ = target;  // the envelope itself falls smoothly

        // Where the attack has not caught up yet, the gain drops at once to what holds this
        // sample at the ceiling, and the smooth gain goes on from there: only the first edge of
        // a sudden peak is flattened, not every cycle until the attack has settled.
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        const float factor = inputGain_ * gain_;
        for (int c = 0; c < channels_; ++c)
            samples[c] = static_cast<int16_t>(std::lrint(samples[c] * factor));
    }
}

}  // namespace tw
