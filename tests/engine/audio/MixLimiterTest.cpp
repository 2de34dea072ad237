// The mixed output's limiter on synthetic 16-bit streams: quiet signals come out exactly as they
// went in (times the headroom make-up); loud ones, however sudden, never reach full scale, are
// held near the threshold rather than squashed, keep their stereo balance, and the gain comes
// back to unity once the loud part is over.
#include "engine/audio/MixLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>  // std::max
#include <cmath>      // std::sin, std::abs
#include <cstdint>    // int16_t
#include <vector>     // std::vector

namespace tw {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

/// `seconds` of stereo: a chord of three square-ish tones (as a chip-tune effect) at `left` and
/// `right` peak amplitudes (fractions of full scale), appended to `out`.
void appendChord(std::vector<int16_t>& out, double seconds, double left, double right) {
    const int frames = static_cast<int>(seconds * kRate);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (double hz : {988.0, 1319.0, 2637.0}) v += std::sin(2 * kPi * hz * t) > 0 ? 1.0 : -1.0;
        v /= 3;
        out.push_back(static_cast<int16_t>(v * left * 32767));
        out.push_back(static_cast<int16_t>(v * right * 32767));
    }
}

int peakOf(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

std::vector<int16_t> limited(std::vector<int16_t> samples, float inputGain, MixLimiter* limiter = nullptr) {
    MixLimiter own;
    MixLimiter& used = limiter ? *limiter : own;
    used.configure(kRate, 2, inputGain);
    // In the mixer's buffer sizes, so state carries over from one call to the next.
    for (size_t at = 0; at < samples.size(); at += 2048)
        used.process(samples.data() + at, std::min<size_t>(1024, (samples.size() - at) / 2));
    return samples;
}

const int kCeilingSample = static_cast<int>(MixLimiter::kCeiling * 32768.f + 0.5f);

TEST(MixLimiterTest, QuietSignalsPassUnchangedApartFromTheMakeUp) {
    struct Case {
        float inputGain;
        double peak;  // of the input, fraction of full scale
    };
    const Case cases[] = {
        {1.f, 0.5},    // no headroom
        {1.f, 0.88},   // just under the threshold
        {4.f, 0.22},   // a quarter-volume mix made up to 0.88
        {4.f, 0.001},  // near silence
    };
    for (const Case& c : cases) {
        std::vector<int16_t> in;
        appendChord(in, 0.5, c.peak, c.peak * 0.7);
        MixLimiter limiter;
        const std::vector<int16_t> out = limited(in, c.inputGain, &limiter);
        size_t differing = 0;
        for (size_t i = 0; i < in.size(); ++i) differing += out[i] != static_cast<int>(in[i] * c.inputGain) ? 1 : 0;
        EXPECT_EQ(0u, differing) << "input gain " << c.inputGain << ", peak " << c.peak << ": samples changed";
        EXPECT_EQ(1.f, limiter.gain()) << "input gain " << c.inputGain << ", peak " << c.peak;
    }
}

TEST(MixLimiterTest, LoudSignalsStayBelowFullScaleAndRecover) {
    struct Case {
        const char* name;
        float inputGain;
        double left, right;  // input peaks, fractions of full scale
    };
    const Case cases[] = {
        {"a sudden 4x full-scale chord", 4.f, 1.0, 1.0},
        {"a mix 2x over full scale", 4.f, 0.5, 0.5},
        {"just over the threshold", 1.f, 0.95, 0.95},
        {"loud on the left only", 4.f, 0.8, 0.1},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> in;
        appendChord(in, 0.2, 0.05, 0.05);       // quiet, at unity gain
        appendChord(in, 0.5, c.left, c.right);  // from silence-level to loud within a sample
        const size_t quietFrom = in.size();
        appendChord(in, 1.0, 0.05, 0.05);       // quiet again
        const std::vector<int16_t> out = limited(in, c.inputGain);

        EXPECT_LE(peakOf(out, 0, out.size()), kCeilingSample) << c.name << ": a sample passed the ceiling";
        // Held near the threshold once the attack has settled, not squashed to silence.
        const double settled = peakOf(out, quietFrom - kRate / 5, quietFrom) / 32768.0;
        EXPECT_NEAR(MixLimiter::kThreshold, settled, 0.04) << c.name;
        // Both channels share the gain: the quiet right keeps its ratio to the left.
        const size_t frame = quietFrom - 1000 * 2;
        if (std::abs(in[frame]) > 0 && std::abs(in[frame + 1]) > 0) {
            const double leftGain = static_cast<double>(out[frame]) / in[frame];
            const double rightGain = static_cast<double>(out[frame + 1]) / in[frame + 1];
            EXPECT_NEAR(leftGain, rightGain, 0.05 * leftGain) << c.name;
        }
        // Back to unity: the last half second of the quiet part is exactly the made-up input.
        size_t differing = 0;
        for (size_t i = out.size() - kRate; i < out.size(); ++i)
            differing += out[i] != static_cast<int>(in[i] * c.inputGain) ? 1 : 0;
        EXPECT_EQ(0u, differing) << c.name << ": the gain did not recover after the loud part";
    }
}

}  // namespace
}  // namespace tw
