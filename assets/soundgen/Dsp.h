// Building blocks of the sound generator: a seeded noise source, band-limited oscillators,
// envelopes and simple filters. Everything works on mono float samples at kSampleRate, range
// about -1..1, and is deterministic (no clock, no global random state).
#pragma once

#include <algorithm>  // std::min, std::max
#include <cmath>      // std::sin, std::exp, std::tan, std::pow
#include <cstdint>    // uint32_t
#include <vector>     // std::vector

namespace soundgen {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Mono = std::vector<float>;

/// Samples needed for `seconds` of sound.
inline size_t samplesFor(double seconds) { return static_cast<size_t>(seconds * kSampleRate + 0.5); }

/// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

/// xorshift32 noise: the same seed always gives the same sequence.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    /// Uniform in [-1, 1).
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ / 2147483648.0 - 1.0;
    }
    /// Uniform in [lo, hi).
    double between(double lo, double hi) { return lo + (next() + 1.0) * 0.5 * (hi - lo); }

private:
    uint32_t state_;
};

/// Correction that removes the aliasing step of naive saw and square waves.
inline double polyBlep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

/// Oscillator with a phase in cycles; call with the current frequency every sample.
class Oscillator {
public:
    explicit Oscillator(double startPhase = 0.0) : phase_(startPhase) {}
    double sine(double hz) { return std::sin(2.0 * kPi * advance(hz)); }
    double saw(double hz) {
        const double step = hz / kSampleRate;
        const double p = advance(hz);
        return 2.0 * p - 1.0 - polyBlep(p, step);
    }
    /// Pulse with `duty` (0..1) high time, shifted so that its mean is zero.
    double pulse(double hz, double duty) {
        const double step = hz / kSampleRate;
        const double p = advance(hz);
        double v = p < duty ? 1.0 : -1.0;
        v += polyBlep(p, step);
        double q = p - duty;
        if (q < 0.0) q += 1.0;
        v -= polyBlep(q, step);
        return v - (2.0 * duty - 1.0);  // centred: a narrow pulse has no DC offset
    }
    double triangle(double hz) {
        const double p = advance(hz);
        return 1.0 - 4.0 * std::abs(p - 0.5);
    }

private:
    // Returns the phase of this sample, then steps it.
    double advance(double hz) {
        const double p = phase_;
        phase_ += hz / kSampleRate;
        phase_ -= static_cast<int>(phase_);
        return p;
    }
    double phase_;
};

/// One-pole low-pass; `process` with the cutoff in Hz (may change every sample).
class OnePoleLowPass {
public:
    double process(double x, double cutoffHz) {
        const double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kSampleRate);
        y_ += a * (x - y_);
        return y_;
    }

private:
    double y_ = 0.0;
};

/// One-pole high-pass (input minus its low-passed self).
class OnePoleHighPass {
public:
    double process(double x, double cutoffHz) { return x - lp_.process(x, cutoffHz); }

private:
    OnePoleLowPass lp_;
};

/// Zero-delay state-variable filter with low, band and high outputs; resonance q >= 0.5.
class StateVariableFilter {
public:
    struct Out {
        double low, band, high;
    };
    Out process(double x, double cutoffHz, double q) {
        const double g = std::tan(kPi * std::min(cutoffHz, 0.45 * kSampleRate) / kSampleRate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double v3 = x - ic2_;
        const double v1 = a1 * ic1_ + g * a1 * v3;
        const double v2 = ic2_ + g * v1;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {v2, v1, x - k * v1 - v2};
    }

private:
    double ic1_ = 0.0, ic2_ = 0.0;
};

/// Attack-decay-sustain-release level at time `t` of a note held for `held` seconds.
struct Adsr {
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
    double at(double t, double held) const {
        auto heldLevel = [&](double u) {
            if (u < attack) return u / attack;
            if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
            return sustain;
        };
        if (t < held) return heldLevel(t);
        const double r = t - held;
        if (r >= release) return 0.0;
        return heldLevel(held) * (1.0 - r / release);
    }
    double length(double held) const { return held + release; }
};

/// exp(-t / tau): the decay of a struck or plucked sound.
inline double decay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }

/// Adds `src` into `dst` from sample `offset` on, scaled by `gain`, growing `dst` if needed.
inline void mixInto(Mono& dst, const Mono& src, size_t offset, double gain = 1.0) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += static_cast<float>(src[i] * gain);
}

/// A feedback echo: `delaySeconds` apart, each repeat `feedback` times the last, mixed at `mix`.
inline void addEcho(Mono& s, double delaySeconds, double feedback, double mix) {
    const size_t d = samplesFor(delaySeconds);
    if (d == 0) return;
    s.resize(s.size() + samplesFor(delaySeconds * 6), 0.0f);
    std::vector<float> line(s.size(), 0.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float delayed = i >= d ? line[i - d] : 0.0f;
        line[i] = s[i] + static_cast<float>(feedback) * delayed;
        s[i] += static_cast<float>(mix) * delayed;
    }
}

}  // namespace soundgen
