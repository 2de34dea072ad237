// The limiter on the mixed output. The mixer adds every effect into one 16-bit buffer, so a few
// loud effects at once (a row of coins taken in quick succession) would add up past full scale
// and clip. The engine therefore mixes with headroom (every channel at a fraction of its volume)
// and this limiter makes the headroom up again: quiet passages come out exactly as loud as
// without it, and where the sum would pass the threshold a smooth gain pulls it back.
//
// It looks at no samples ahead. A peak envelope rises at once with the signal and falls back
// over the release time; the gain follows the envelope down over the attack time and back up
// with it. During those first moments of an attack, before the smooth gain has settled, each
// sample's gain is also held to what keeps that sample at the ceiling, so no sample ever
// reaches full scale.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>  // int16_t

namespace tw {

class MixLimiter {
public:
    /// The smooth gain keeps peaks at this level (-1 dBFS, fraction of full scale).
    static constexpr float kThreshold = 0.891f;
    /// No output sample ever exceeds this (-0.5 dBFS): 30,934 of 32,767.
    static constexpr float kCeiling = 0.944f;
    /// The gain falls to a new peak's level over about this long (seconds, time constant).
    static constexpr float kAttackSeconds = 0.001f;
    /// The peak envelope, and with it the gain, recovers over about this long (seconds).
    static constexpr float kReleaseSeconds = 0.15f;

    /// Sets the stream's layout and starts from unity gain. `sampleRate` in frames per second,
    /// `channels` interleaved samples per frame (>= 1; all share one gain, so the stereo image
    /// holds); `inputGain` multiplies every sample before limiting (the mix's headroom).
    void configure(int sampleRate, int channels, float inputGain);
    /// Multiplies `frameCount` frames of interleaved signed 16-bit samples in place by the input
    /// gain and limits them. Allocates nothing (it runs on the audio thread).
    void process(int16_t* samples, size_t frameCount);
    /// The smooth gain now (1 = the signal passes untouched).
    float gain() const { return gain_; }
    /// Interleaved samples per frame, as configured.
    int channels() const { return channels_; }

private:
    int channels_ = 2;
    float inputGain_ = 1.f;
    float attack_ = 1.f;    // share of the way to the target gain covered per frame
    float release_ = 0.f;   // factor by which the envelope falls per frame
    float envelope_ = 0.f;  // peak envelope, fraction of full scale
    float gain_ = 1.f;
};

}  // namespace tw
