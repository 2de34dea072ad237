// The menu theme: 20 bars at 128 beats per minute in C major (37.5 s), looping without a seam.
//   bars 1-8   A: C G Am F | C G F G     melody A, off-beat chord stabs, driving bass
//   bars 9-16  B: Am F C G | Am F G G    melody B an octave-ish higher, pad, 16th hats, arpeggio
//   bars 17-20 C: F G Am G               a lighter bridge: bell melody, half-time drums;
//                                        its last G leads back into the first C
// The loop is mixed into a circular buffer: release tails and echoes of the last bar wrap round
// and already sound under the first one, so the loop played end to start joins seamlessly.
#include "assets/soundgen/Sounds.h"

#include <array>  // std::array

namespace soundgen {

namespace {

constexpr double kBpm = 128.0;
constexpr double kEighth = 60.0 / kBpm / 2.0;
constexpr int kBars = 20;
constexpr double kBar = 8 * kEighth;
constexpr double kLoop = kBars * kBar;

struct Stereo {
    Mono left, right;
    explicit Stereo(size_t n) : left(n, 0.0f), right(n, 0.0f) {}
    // Adds a mono sound at `time` seconds (wrapped into two loops), panned -1 (left) .. 1.
    void add(const Mono& s, double time, double gain, double pan) {
        const double l = gain * std::sqrt(0.5 * (1.0 - pan)), r = gain * std::sqrt(0.5 * (1.0 + pan));
        size_t start = samplesFor(time);
        for (size_t i = 0; i < s.size(); ++i) {
            const size_t at = (start + i) % left.size();
            left[at] += static_cast<float>(s[i] * l);
            right[at] += static_cast<float>(s[i] * r);
        }
    }
};

// Chord roots (MIDI) and qualities per bar; minor = true.
struct Chord {
    int root;
    bool minor;
};
const std::array<Chord, kBars> kChords = {{
    {60, false}, {55, false}, {57, true}, {53, false}, {60, false}, {55, false}, {53, false}, {55, false},
    {57, true},  {53, false}, {60, false}, {55, false}, {57, true}, {53, false}, {55, false}, {55, false},
    {53, false}, {55, false}, {57, true},  {55, false},
}};

// Melody: per bar, pairs of (MIDI note or 0 for a rest, length in eighths) filling 8 eighths.
using Phrase = std::vector<std::pair<int, int>>;
const std::array<Phrase, kBars> kMelody = {{
    {{76, 2}, {79, 1}, {76, 1}, {72, 2}, {74, 1}, {76, 1}},
    {{74, 2}, {71, 1}, {74, 1}, {79, 3}, {0, 1}},
    {{72, 2}, {76, 1}, {81, 1}, {79, 2}, {76, 2}},
    {{77, 3}, {76, 1}, {74, 2}, {72, 2}},
    {{76, 1}, {76, 1}, {79, 2}, {84, 2}, {83, 1}, {81, 1}},
    {{79, 2}, {74, 2}, {71, 2}, {74, 2}},
    {{81, 2}, {79, 1}, {77, 1}, {76, 2}, {74, 2}},
    {{74, 4}, {0, 2}, {67, 1}, {71, 1}},
    {{81, 1}, {0, 1}, {81, 1}, {84, 1}, {83, 2}, {81, 2}},
    {{81, 1}, {79, 1}, {77, 2}, {84, 3}, {0, 1}},
    {{79, 1}, {0, 1}, {79, 1}, {76, 1}, {79, 2}, {84, 2}},
    {{83, 3}, {81, 1}, {79, 2}, {74, 2}},
    {{76, 1}, {81, 1}, {84, 1}, {88, 1}, {86, 2}, {84, 2}},
    {{84, 2}, {81, 2}, {77, 2}, {81, 2}},
    {{83, 2}, {86, 2}, {79, 2}, {83, 2}},
    {{86, 4}, {84, 1}, {83, 1}, {81, 1}, {79, 1}},
    {{84, 3}, {81, 1}, {77, 4}},
    {{86, 3}, {83, 1}, {79, 4}},
    {{88, 2}, {84, 2}, {81, 2}, {76, 2}},
    {{74, 2}, {79, 2}, {83, 2}, {86, 1}, {83, 1}},
}};

// --- Instruments (mono voices; gain and pan are applied when mixed) ---------------------------

Mono lead(double hz, double seconds) {
    Adsr env{0.006, 0.09, 0.7, 0.08};
    Mono s(samplesFor(env.length(seconds)));
    Oscillator osc, vib;
    OnePoleLowPass lp1, lp2;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double v = 1.0 + 0.006 * vib.sine(5.5) * std::min(1.0, std::max(0.0, (t - 0.15) / 0.2));
        const double x = 0.7 * osc.pulse(hz * v, 0.3);
        s[i] = static_cast<float>(lp2.process(lp1.process(x, 3800.0), 5200.0) * env.at(t, seconds));
    }
    return s;
}

Mono bellVoice(double hz, double seconds) {
    Mono s(samplesFor(seconds + 0.8));
    Oscillator carrier, modulator;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double index = 2.5 * decay(t, 0.25);
        const double v = carrier.sine(hz + index * hz * modulator.sine(3.5 * hz) * 0.5);
        s[i] = static_cast<float>(v * decay(t, 0.45) * std::min(1.0, t / 0.002));
    }
    return s;
}

Mono bass(double hz, double seconds) {
    Adsr env{0.003, 0.15, 0.6, 0.04};
    Mono s(samplesFor(env.length(seconds)));
    Oscillator saw, sub;
    StateVariableFilter f;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double cutoff = 450.0 + 900.0 * decay(t, 0.06);
        const double x = f.process(saw.saw(hz), cutoff, 1.1).low + 0.5 * sub.sine(hz);
        s[i] = static_cast<float>(x * env.at(t, seconds));
    }
    return s;
}

Mono pad(double hz, double seconds, double detune) {
    Adsr env{0.18, 0.3, 0.8, 0.35};
    Mono s(samplesFor(env.length(seconds)));
    Oscillator a, b(0.37);
    OnePoleLowPass lp1, lp2;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double x = 0.5 * (a.saw(hz * (1.0 + detune)) + b.saw(hz * (1.0 - detune)));
        s[i] = static_cast<float>(lp2.process(lp1.process(x, 1400.0), 1800.0) * env.at(t, seconds));
    }
    return s;
}

Mono stab(double hz) {
    Mono s(samplesFor(0.2));
    Oscillator a, b;
    OnePoleLowPass lp;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double x = 0.6 * a.pulse(hz, 0.5) + 0.4 * b.saw(hz * 1.003);
        s[i] = static_cast<float>(lp.process(x, 2600.0) * decay(t, 0.06) * std::min(1.0, t / 0.002));
    }
    return s;
}

Mono pluck(double hz) {
    Mono s(samplesFor(0.3));
    Oscillator osc;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        s[i] = static_cast<float>(osc.triangle(hz) * decay(t, 0.09) * std::min(1.0, t / 0.002));
    }
    return s;
}

Mono kick() {
    Mono s(samplesFor(0.35));
    Oscillator osc;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = 48.0 + 110.0 * decay(t, 0.035);
        s[i] = static_cast<float>(osc.sine(hz) * decay(t, 0.16) * std::min(1.0, t / 0.0015));
    }
    return s;
}

Mono snare(Noise& noise) {
    Mono s(samplesFor(0.25));
    Oscillator body;
    StateVariableFilter f;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double n = f.process(noise.next(), 2400.0, 0.7).band * decay(t, 0.07);
        const double b = body.sine(190.0 + 40.0 * decay(t, 0.01)) * decay(t, 0.04);
        s[i] = static_cast<float>((1.4 * n + 0.6 * b) * std::min(1.0, t / 0.001));
    }
    return s;
}

Mono hat(Noise& noise, double tau) {
    Mono s(samplesFor(tau * 6.0));
    OnePoleHighPass hp1, hp2;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        s[i] = static_cast<float>(hp2.process(hp1.process(noise.next(), 7000.0), 7000.0) *
                                  decay(t, tau) * std::min(1.0, t / 0.0005));
    }
    return s;
}

Mono tom(double hz) {
    Mono s(samplesFor(0.3));
    Oscillator osc;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        s[i] = static_cast<float>(osc.sine(hz * (0.7 + 0.3 * decay(t, 0.05))) * decay(t, 0.12) *
                                  std::min(1.0, t / 0.001));
    }
    return s;
}

std::array<int, 3> triad(const Chord& c) { return {c.root, c.root + (c.minor ? 3 : 4), c.root + 7}; }

// --- Parts ------------------------------------------------------------------------------------

void melodyPart(Stereo& mix, double offset) {
    for (int bar = 0; bar < kBars; ++bar) {
        double t = offset + bar * kBar;
        for (const auto& [note, eighths] : kMelody[static_cast<size_t>(bar)]) {
            const double len = eighths * kEighth;
            if (note > 0) {
                if (bar < 16) {
                    mix.add(lead(midiHz(note), len * 0.92), t, 0.22, -0.2);
                } else {
                    mix.add(bellVoice(midiHz(note), len), t, 0.2, -0.15);
                    mix.add(bellVoice(midiHz(note - 12), len), t, 0.08, 0.3);
                }
            }
            t += len;
        }
    }
}

void harmonyPart(Stereo& mix, double offset) {
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = kChords[static_cast<size_t>(bar)];
        const double t = offset + bar * kBar;
        const auto notes = triad(c);
        if (bar < 8) {  // off-beat stabs
            for (int e = 1; e < 8; e += 2)
                for (int n : notes) mix.add(stab(midiHz(n)), t + e * kEighth, 0.05, 0.35);
        } else {  // sustained pad, detuned differently left and right for width
            for (int n : notes) {
                mix.add(pad(midiHz(n), kBar * 0.95, 0.004), t, 0.07, -0.7);
                mix.add(pad(midiHz(n), kBar * 0.95, 0.006), t, 0.07, 0.7);
            }
        }
        if (bar >= 8 && bar < 16) {  // 16th arpeggio up and down the chord, an octave up
            static const int order[] = {0, 1, 2, 1};
            for (int k = 0; k < 16; ++k) {
                const int n = notes[static_cast<size_t>(order[k % 4])] + 12 + (k >= 8 ? 12 : 0);
                mix.add(pluck(midiHz(n)), t + k * kEighth / 2, 0.06, 0.55);
            }
        }
    }
}

void bassPart(Stereo& mix, double offset) {
    static const int patternA[] = {0, 0, 12, 0, 0, 7, 12, 7};
    static const int patternB[] = {0, 12, 0, 12, 0, 12, 7, 12};
    for (int bar = 0; bar < kBars; ++bar) {
        // Two octaves down, F, G and A one octave less, so every root sits in C2..A2 where
        // small speakers still carry its harmonics.
        const int chordRoot = kChords[static_cast<size_t>(bar)].root;
        const int root = chordRoot - 24 + (chordRoot < 60 ? 12 : 0);
        const double t = offset + bar * kBar;
        if (bar >= 16) {  // bridge: half time, root then fifth
            mix.add(bass(midiHz(root), 4 * kEighth * 0.9), t, 0.3, 0.0);
            mix.add(bass(midiHz(root + 7), 4 * kEighth * 0.9), t + 4 * kEighth, 0.3, 0.0);
            continue;
        }
        const int* pattern = bar < 8 ? patternA : patternB;
        for (int e = 0; e < 8; ++e)
            mix.add(bass(midiHz(root + pattern[e]), kEighth * 0.8), t + e * kEighth, 0.3, 0.0);
    }
}

void drumPart(Stereo& mix, double offset, Noise& noise) {
    const Mono k = kick();
    for (int bar = 0; bar < kBars; ++bar) {
        const double t = offset + bar * kBar;
        const bool fill = bar == 7 || bar == 15 || bar == 19;
        if (bar >= 16) {  // half time
            mix.add(k, t, 0.5, 0.0);
            mix.add(snare(noise), t + 4 * kEighth, 0.28, 0.1);
            for (int e = 0; e < 8; e += 2) mix.add(hat(noise, 0.05), t + e * kEighth, 0.07, 0.4);
        } else {
            mix.add(k, t, 0.5, 0.0);
            mix.add(k, t + 4 * kEighth, 0.5, 0.0);
            if (bar >= 8) mix.add(k, t + 3 * kEighth, 0.35, 0.0);
            mix.add(snare(noise), t + 2 * kEighth, 0.28, 0.1);
            if (!fill) mix.add(snare(noise), t + 6 * kEighth, 0.28, 0.1);
            const int hats = bar >= 8 ? 16 : 8;
            for (int h = 0; h < hats; ++h)
                mix.add(hat(noise, 0.025), t + h * kBar / hats, (h % 2 ? 0.05 : 0.08), 0.4);
        }
        if (fill && bar < 16) {  // snare run into the next section
            for (int h = 0; h < 4; ++h) mix.add(snare(noise), t + 6 * kEighth + h * kEighth / 2, 0.12 + 0.05 * h, 0.1);
        }
        if (bar == 19) {  // toms falling back to the top of the loop
            const double toms[] = {220.0, 180.0, 150.0, 120.0};
            for (int h = 0; h < 4; ++h) mix.add(tom(toms[h]), t + 6 * kEighth + h * kEighth / 2, 0.3, -0.3 + 0.2 * h);
            mix.add(hat(noise, 0.25), t + 7.5 * kEighth, 0.06, 0.4);
        }
    }
}

// Stereo echo for the melody: a dotted-eighth delay whose repeats alternate left and right.
// The buffer is circular; two laps let the echoes of the loop's end reach its start.
void pingPong(Stereo& mix, double mixLevel) {
    const size_t d = samplesFor(3 * kEighth / 2);
    const size_t n = mix.left.size();
    const float feedback = 0.45f;
    std::vector<float> dl(n, 0.0f), dr(n, 0.0f);
    for (int lap = 0; lap < 2; ++lap) {
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + n - d) % n;
            dl[i] = 0.5f * (mix.left[j] + mix.right[j]) + feedback * dr[j];
            dr[i] = feedback * dl[j];
        }
    }
    for (size_t i = 0; i < n; ++i) {
        mix.left[i] += static_cast<float>(mixLevel) * dl[i];
        mix.right[i] += static_cast<float>(mixLevel) * dr[i];
    }
}

}  // namespace

double gameThemeSeconds() { return kLoop; }

void gameTheme(Mono& left, Mono& right) {
    // The loop buffer is circular: notes that ring past the end wrap to the start.
    Stereo mix(samplesFor(kLoop));
    Stereo melody(samplesFor(kLoop));
    Noise noise(2024);
    melodyPart(melody, 0.0);
    pingPong(melody, 0.3);  // only the melody echoes; drums and bass stay dry and tight
    for (size_t i = 0; i < mix.left.size(); ++i) {
        mix.left[i] += melody.left[i];
        mix.right[i] += melody.right[i];
    }
    harmonyPart(mix, 0.0);
    bassPart(mix, 0.0);
    drumPart(mix, 0.0, noise);
    left = std::move(mix.left);
    right = std::move(mix.right);
}

}  // namespace soundgen
