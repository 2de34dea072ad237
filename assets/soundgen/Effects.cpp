// Synthesis of the sound effects. Each function builds its sound from oscillators, noise,
// envelopes and filters of Dsp.h; every random choice comes from a fixed seed.
//
// Index: UI (buttonClick, counterTick) - pick-ups (coinCollection, specialCollection,
// registerChing, powerUpJingleOne/Two, powerUpLaunch, shrinkPower) - run events (ouch, boing,
// rockCollision, hitGrass, dieCharacter, continueFanfare, fireworks) - jet pack (backPaddle,
// backPackThrust).
#include "assets/soundgen/Sounds.h"

namespace soundgen {

namespace {

// A bell-like tone: a few inharmonic partials, each decaying on its own.
Mono bell(double hz, double seconds, double tau) {
    static const double ratios[] = {1.0, 2.0, 2.76, 5.4};
    static const double gains[] = {1.0, 0.45, 0.3, 0.12};
    Mono s(samplesFor(seconds));
    for (int p = 0; p < 4; ++p) {
        Oscillator osc;
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            s[i] += static_cast<float>(gains[p] * osc.sine(hz * ratios[p]) * decay(t, tau / (1 + p)) *
                                       std::min(1.0, t / 0.002));
        }
    }
    return s;
}

// A chiptune note: pulse wave with a short decay towards a sustain level.
Mono chipNote(double hz, double seconds, double duty, double vibratoDepth = 0.0) {
    Mono s(samplesFor(seconds));
    Oscillator osc, lfo;
    OnePoleLowPass lp;
    Adsr env{0.003, 0.06, 0.6, 0.04};
    const double held = std::max(0.0, seconds - env.release);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double vib = 1.0 + vibratoDepth * lfo.sine(6.0) * std::min(1.0, t / 0.15);
        s[i] = static_cast<float>(lp.process(osc.pulse(hz * vib, duty), 6000.0) * env.at(t, held));
    }
    return s;
}

// A brass-like note: sawtooth through a low-pass that opens at the attack.
Mono brassNote(double hz, double seconds) {
    Mono s(samplesFor(seconds));
    Oscillator a, b(0.3);
    StateVariableFilter f;
    Adsr env{0.02, 0.1, 0.75, 0.12};
    const double held = std::max(0.0, seconds - env.release);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double e = env.at(t, held);
        const double x = 0.5 * (a.saw(hz) + b.saw(hz * 1.004));
        s[i] = static_cast<float>(f.process(x, 700.0 + 3200.0 * e, 0.9).low * e);
    }
    return s;
}

// A short burst of filtered noise (a crackle, a chip, a grain of rustle).
Mono noiseBurst(Noise& noise, double seconds, double centreHz, double q, double tau) {
    Mono s(samplesFor(seconds));
    StateVariableFilter f;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        s[i] = static_cast<float>(f.process(noise.next(), centreHz, q).band * decay(t, tau) *
                                  std::min(1.0, t / 0.001));
    }
    return s;
}

// A falling sine thump (kick-drum like), for impacts.
Mono thump(double startHz, double endHz, double seconds, double tau) {
    Mono s(samplesFor(seconds));
    Oscillator osc;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = endHz + (startHz - endHz) * decay(t, 0.03);
        s[i] = static_cast<float>(osc.sine(hz) * decay(t, tau) * std::min(1.0, t / 0.002));
    }
    return s;
}

}  // namespace

// --- UI ---------------------------------------------------------------------------------------

// 0.09 s: a soft, bright pop.
Mono buttonClick() {
    Mono s(samplesFor(0.09));
    Oscillator high, low;
    Noise noise(11);
    OnePoleHighPass hp;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = 900.0 + 900.0 * decay(t, 0.006);
        double v = 0.7 * high.sine(hz) * decay(t, 0.012);
        v += 0.5 * low.sine(520.0) * decay(t, 0.022);
        v += 0.25 * hp.process(noise.next(), 3000.0) * decay(t, 0.002);
        s[i] = static_cast<float>(v);
    }
    return s;
}

// 0.12 s: a wooden tick for each second of a countdown.
Mono counterTick() {
    Mono s(samplesFor(0.12));
    Oscillator a, b;
    Noise noise(12);
    StateVariableFilter f;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double v = a.sine(1250.0) * decay(t, 0.025) + 0.4 * b.sine(2630.0) * decay(t, 0.012);
        v += 0.5 * f.process(noise.next(), 1800.0, 2.0).band * decay(t, 0.004);
        s[i] = static_cast<float>(v * std::min(1.0, t / 0.0008));
    }
    return s;
}

// --- Pick-ups ---------------------------------------------------------------------------------

// 0.45 s: the classic two-note coin chime (B5 then E6).
Mono coinCollection() {
    Mono s;
    mixInto(s, chipNote(midiHz(83), 0.075, 0.5), 0, 0.8);
    Mono second = chipNote(midiHz(88), 0.37, 0.5);
    for (size_t i = 0; i < second.size(); ++i)
        second[i] *= static_cast<float>(decay(static_cast<double>(i) / kSampleRate, 0.14));
    mixInto(s, second, samplesFor(0.07));
    mixInto(s, bell(midiHz(100), 0.3, 0.08), samplesFor(0.07), 0.15);
    return s;
}

// 0.9 s: a fast rising sparkle of bell tones with an echo.
Mono specialCollection() {
    Mono s;
    const double notes[] = {84, 88, 91, 96, 100, 103};
    for (int k = 0; k < 6; ++k)
        mixInto(s, bell(midiHz(notes[k]), 0.45, 0.25), samplesFor(0.05 * k), 0.5 - 0.04 * k);
    addEcho(s, 0.11, 0.35, 0.4);
    s.resize(samplesFor(0.9));
    return s;
}

// 0.9 s: a cash register: the drawer's clack, then the bell.
Mono registerChing() {
    Mono s;
    Noise noise(13);
    mixInto(s, noiseBurst(noise, 0.05, 1500.0, 1.5, 0.01), 0, 0.8);
    mixInto(s, thump(180.0, 90.0, 0.08, 0.03), 0, 0.6);
    mixInto(s, noiseBurst(noise, 0.04, 2500.0, 2.0, 0.008), samplesFor(0.035), 0.5);
    mixInto(s, bell(2093.0, 0.8, 0.45), samplesFor(0.06), 0.7);
    mixInto(s, bell(2637.0, 0.8, 0.4), samplesFor(0.075), 0.45);
    for (int k = 0; k < 6; ++k)  // coins rattling in the drawer
        mixInto(s, noiseBurst(noise, 0.03, noise.between(5000, 8000), 4.0, 0.006),
                samplesFor(0.12 + 0.05 * k + noise.between(0, 0.02)), 0.15);
    s.resize(samplesFor(0.9));
    return s;
}

// 0.8 s: chiptune arpeggio C-E-G-C, then a held top note with vibrato.
Mono powerUpJingleOne() {
    Mono s;
    const double notes[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) mixInto(s, chipNote(midiHz(notes[k]), 0.09, 0.25), samplesFor(0.07 * k));
    mixInto(s, chipNote(midiHz(88), 0.5, 0.25, 0.012), samplesFor(0.28));
    return s;
}

// 0.9 s: a softer, triangle-toned rising run through G major, ending on a chord.
Mono powerUpJingleTwo() {
    Mono s;
    const double notes[] = {67, 71, 74, 79, 83, 86};
    for (int k = 0; k < 6; ++k) {
        Mono n(samplesFor(0.5));
        Oscillator osc;
        for (size_t i = 0; i < n.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            n[i] = static_cast<float>(osc.triangle(midiHz(notes[k])) * decay(t, 0.18) *
                                      std::min(1.0, t / 0.003));
        }
        mixInto(s, n, samplesFor(0.055 * k), 0.6);
    }
    mixInto(s, bell(midiHz(91), 0.5, 0.3), samplesFor(0.33), 0.35);
    addEcho(s, 0.09, 0.3, 0.3);
    s.resize(samplesFor(0.9));
    return s;
}

// 1.0 s: a rising whoosh with a climbing engine tone: the character shoots forward.
Mono powerUpLaunch() {
    Mono s(samplesFor(1.0));
    Noise noise(14);
    StateVariableFilter whoosh, tone;
    Oscillator saw;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double rise = std::min(1.0, t / 0.55);
        const double env = std::min(1.0, t / 0.08) * (t < 0.55 ? 1.0 : decay(t - 0.55, 0.16));
        double v = whoosh.process(noise.next(), 300.0 + 4500.0 * rise * rise, 1.6).band;
        v += 0.45 * tone.process(saw.saw(120.0 + 520.0 * rise), 900.0 + 2500.0 * rise, 0.8).low;
        s[i] = static_cast<float>(v * env);
    }
    mixInto(s, bell(midiHz(96), 0.4, 0.15), samplesFor(0.5), 0.25);
    s.resize(samplesFor(1.0));
    return s;
}

// 0.8 s: a wobbling downward sweep: the character shrinks.
Mono shrinkPower() {
    Mono s(samplesFor(0.8));
    Oscillator osc, wobble;
    OnePoleLowPass lp;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = 1400.0 * std::pow(180.0 / 1400.0, t / 0.8) * (1.0 + 0.08 * wobble.sine(14.0));
        const double env = std::min(1.0, t / 0.01) * (1.0 - 0.6 * t / 0.8);
        s[i] = static_cast<float>(lp.process(0.6 * osc.triangle(hz) + 0.4 * osc.sine(hz * 0.5), 5000.0) * env);
    }
    addEcho(s, 0.08, 0.3, 0.25);
    s.resize(samplesFor(0.8));
    return s;
}

// --- Run events -------------------------------------------------------------------------------

// 0.45 s: a cartoon "ow!": a voice-like buzz gliding down while its vowel closes from "a" to "u".
Mono ouch() {
    Mono s(samplesFor(0.45));
    Oscillator source, vibrato;
    StateVariableFilter f1, f2;
    Adsr env{0.015, 0.05, 0.85, 0.14};
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double glide = t / 0.45;
        const double hz = 520.0 * std::pow(0.5, glide) * (1.0 + 0.03 * vibrato.sine(7.0));
        const double x = source.saw(hz);
        const double formant1 = 800.0 - 420.0 * glide, formant2 = 1250.0 - 520.0 * glide;
        const double v = f1.process(x, formant1, 6.0).band + 0.6 * f2.process(x, formant2, 8.0).band;
        s[i] = static_cast<float>(v * env.at(t, 0.31));
    }
    return s;
}

// 0.7 s: a springy boing: a low tone that bends up and wobbles as it dies away.
Mono boing() {
    Mono s(samplesFor(0.7));
    Oscillator osc, overtone;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = 170.0 + 190.0 * (1.0 - decay(t, 0.07)) +
                          55.0 * std::sin(2.0 * kPi * 10.0 * t) * decay(t, 0.3);
        const double v = osc.sine(hz) + 0.25 * overtone.sine(2.0 * hz);
        s[i] = static_cast<float>(v * decay(t, 0.22) * std::min(1.0, t / 0.004));
    }
    return s;
}

// 0.7 s: rock breaking: a heavy thump, a crunch and a shower of chips.
Mono rockCollision() {
    Mono s;
    Noise noise(15);
    mixInto(s, thump(110.0, 48.0, 0.35, 0.12), 0, 0.9);
    Mono crunch(samplesFor(0.4));
    OnePoleLowPass lp;
    for (size_t i = 0; i < crunch.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        crunch[i] = static_cast<float>(lp.process(noise.next(), 2200.0) * decay(t, 0.09) *
                                       std::min(1.0, t / 0.001));
    }
    mixInto(s, crunch, 0, 1.2);
    for (int k = 0; k < 14; ++k) {
        const double at = 0.02 + 0.42 * (k / 14.0) + noise.between(0.0, 0.03);
        mixInto(s, noiseBurst(noise, 0.05, noise.between(1800, 4500), 3.0, 0.008), samplesFor(at),
                0.7 * (1.0 - k / 16.0));
    }
    s.resize(samplesFor(0.7));
    return s;
}

// 0.45 s: scraping through grass: a rustle of many short high noise grains.
Mono hitGrass() {
    Mono s(samplesFor(0.45), 0.0f);
    Noise noise(16);
    for (int k = 0; k < 26; ++k) {
        const double at = noise.between(0.0, 0.3) * noise.between(0.3, 1.0);
        const double level = 0.5 + 0.5 * noise.next();
        mixInto(s, noiseBurst(noise, 0.06, noise.between(3000, 7000), 1.5, 0.012), samplesFor(at),
                level * (1.0 - at / 0.4));
    }
    Mono swish(samplesFor(0.3));
    StateVariableFilter f;
    for (size_t i = 0; i < swish.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        swish[i] = static_cast<float>(f.process(noise.next(), 1200.0, 0.8).band * std::sin(kPi * t / 0.3));
    }
    mixInto(s, swish, 0, 0.5);
    s.resize(samplesFor(0.45));
    return s;
}

// 1.6 s: the crash, then a sad "wah-wah-wah-waaah" falling down.
Mono dieCharacter() {
    Mono s;
    Noise noise(17);
    mixInto(s, thump(140.0, 55.0, 0.3, 0.1), 0, 0.8);
    mixInto(s, noiseBurst(noise, 0.25, 900.0, 0.7, 0.06), 0, 0.9);
    const double notes[] = {67, 66, 65};
    for (int k = 0; k < 3; ++k) mixInto(s, brassNote(midiHz(notes[k]), 0.24), samplesFor(0.22 + 0.26 * k), 0.7);
    Mono last(samplesFor(0.62));
    Oscillator a, b, vib;
    StateVariableFilter f;
    Adsr env{0.02, 0.1, 0.8, 0.25};
    for (size_t i = 0; i < last.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = midiHz(64) * (1.0 + 0.02 * vib.sine(5.5) * std::min(1.0, t / 0.2));
        const double e = env.at(t, 0.37);
        last[i] = static_cast<float>(
            f.process(0.5 * (a.saw(hz) + b.saw(hz * 1.004)), 600.0 + 2400.0 * e * e, 0.9).low * e);
    }
    mixInto(s, last, samplesFor(0.22 + 0.78), 0.7);
    s.resize(samplesFor(1.6));
    return s;
}

// 1.3 s: a happy fanfare: three quick notes up and a long bright chord.
Mono continueFanfare() {
    Mono s;
    const double notes[] = {72, 76, 79};
    for (int k = 0; k < 3; ++k) mixInto(s, brassNote(midiHz(notes[k]), 0.13), samplesFor(0.12 * k), 0.6);
    for (double n : {84.0, 79.0, 76.0, 72.0}) mixInto(s, brassNote(midiHz(n), 0.85), samplesFor(0.36), 0.3);
    mixInto(s, bell(midiHz(96), 0.6, 0.3), samplesFor(0.36), 0.2);
    s.resize(samplesFor(1.3));
    return s;
}

// 3.0 s: four rockets: a whistle up, a bang, and a crackle of sparks each.
Mono fireworks() {
    Mono s(samplesFor(3.0), 0.0f);
    Noise noise(18);
    const double launches[] = {0.0, 0.55, 1.1, 1.75};
    for (double at : launches) {
        Mono whistle(samplesFor(0.35));
        Oscillator osc;
        for (size_t i = 0; i < whistle.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            whistle[i] = static_cast<float>(osc.sine(900.0 + 1500.0 * t / 0.35) * std::sin(kPi * t / 0.35));
        }
        mixInto(s, whistle, samplesFor(at), 0.18);
        const double bang = at + 0.35;
        mixInto(s, thump(90.0, 40.0, 0.5, 0.15), samplesFor(bang), 0.8);
        mixInto(s, noiseBurst(noise, 0.4, 600.0, 0.6, 0.08), samplesFor(bang), 1.2);
        for (int k = 0; k < 22; ++k) {
            const double t = bang + 0.05 + noise.between(0.0, 0.7) * noise.between(0.2, 1.0);
            mixInto(s, noiseBurst(noise, 0.02, noise.between(3000, 9000), 3.0, 0.003), samplesFor(t),
                    0.5 * noise.between(0.4, 1.0));
        }
    }
    s.resize(samplesFor(3.0));
    return s;
}

// --- Jet pack ---------------------------------------------------------------------------------

// 3.0 s: the jet pack's pulsing chuff, restarted every 3 seconds of a run.
Mono backPaddle() {
    Mono s(samplesFor(3.0));
    Noise noise(19);
    StateVariableFilter f;
    Oscillator low;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double beat = std::fmod(t, 0.125);
        const double pulse = decay(beat, 0.035) * std::min(1.0, beat / 0.004);
        const double v = f.process(noise.next(), 650.0, 1.2).band + 0.5 * low.sine(75.0);
        s[i] = static_cast<float>(v * (0.25 + 0.75 * pulse));
    }
    return s;
}

// 45 s: the steady roar of the jet pack, paused and resumed with the touch.
Mono backPackThrust() {
    Mono s(samplesFor(45.0));
    Noise noise(20), drift(21);
    OnePoleLowPass body, rumble, wanderA, wanderB;
    StateVariableFilter hiss;
    double targetA = 0.0, targetB = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i % 4410 == 0) {  // new slow targets ten times a second, smoothed below
            targetA = drift.next();
            targetB = drift.next();
        }
        const double a = wanderA.process(targetA, 0.8), b = wanderB.process(targetB, 0.5);
        const double white = noise.next();
        double v = body.process(white, 900.0 * (1.0 + 0.35 * a));
        v += 1.5 * rumble.process(white, 160.0);
        v += 0.12 * hiss.process(white, 3500.0 * (1.0 + 0.2 * b), 0.7).band;
        s[i] = static_cast<float>(v * (1.0 + 0.15 * b));
    }
    return s;
}

}  // namespace soundgen
