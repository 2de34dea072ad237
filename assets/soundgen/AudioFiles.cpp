// Normalisation, fades and the MP3/CAF writers of AudioFiles.h.
#include "assets/soundgen/AudioFiles.h"

#include <lame/lame.h>  // lame_init, lame_encode_buffer_ieee_float, lame_get_lametag_frame
#include <sndfile.h>    // sf_open, sf_writef_float, SF_FORMAT_CAF

#include <cstdio>  // std::FILE, std::fopen, std::fwrite

namespace soundgen {

namespace {

// Starts from zero, so an empty or silent clip returns 0; both callers test for that before
// dividing by it.
double peakOf(const Mono& s) {
    double p = 0.0;
    for (float v : s) p = std::max(p, static_cast<double>(std::abs(v)));
    return p;
}

// Each length is capped at the clip size; if the two fades overlap, those samples are multiplied
// by both. A zero length skips its loop, so the division by it never happens.
void fadeEdges(Mono& s, double fadeIn, double fadeOut) {
    const size_t n = s.size();
    const size_t in = std::min(n, samplesFor(fadeIn));
    const size_t out = std::min(n, samplesFor(fadeOut));
    for (size_t i = 0; i < in; ++i)
        s[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
    // Runs inward from the end: i = 0 is the last sample and gets factor 0, halfway through the
    // factor is 0.5.
    for (size_t i = 0; i < out; ++i)
        s[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / out));
}

void scale(Mono& s, double gain) {
    for (float& v : s) v = static_cast<float>(v * gain);
}

// First-order DC blocker (pole at 0.995, about 35 Hz): keeps a loudspeaker cone centred.
void removeDc(Mono& s) {
    double previousIn = 0.0, previousOut = 0.0;
    for (float& v : s) {
        // A steady input cancels in the difference and the remainder leaks away: constant 0.5
        // gives 0.5, 0.4975, 0.4950 and so on.
        const double out = v - previousIn + 0.995 * previousOut;
        previousIn = v;
        previousOut = out;
        v = static_cast<float>(out);
    }
}

}  // namespace

// The order matters: removing the offset changes both peak and RMS, so it precedes measuring, and
// the fades come last because they can only lower the peak.
void finish(Mono& samples, double rmsDb, double peakCeiling, double fadeIn, double fadeOut) {
    removeDc(samples);
    const double p = peakOf(samples);
    double sum = 0.0;
    for (float v : samples) sum += static_cast<double>(v) * v;
    const double rms = samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
    // The smaller gain wins. With peak 0.8, RMS 0.05, ceiling 0.9 and -20 dB, loudness asks for
    // 0.1 / 0.05 = 2 but the ceiling allows 1.125. Silence is left unscaled.
    if (p > 0.0 && rms > 0.0)
        scale(samples, std::min(peakCeiling / p, std::pow(10.0, rmsDb / 20.0) / rms));
    fadeEdges(samples, fadeIn, fadeOut);
}

// The gain comes from the louder channel's peak alone, which keeps the left-right balance.
void finishStereo(Mono& left, Mono& right, double peak, double fadeIn, double fadeOut) {
    const double p = std::max(peakOf(left), peakOf(right));
    if (p > 0.0) {
        scale(left, peak / p);
        scale(right, peak / p);
    }
    fadeEdges(left, fadeIn, fadeOut);
    fadeEdges(right, fadeIn, fadeOut);
}

// Encodes wholly in memory and opens the file last, so an encoding failure leaves an existing file
// at `path` untouched.
bool writeMp3(const std::string& path, const Mono& left, const Mono* right, int kbps,
              std::string& error) {
    lame_t lame = lame_init();
    if (!lame) {
        error = "cannot start LAME";
        return false;
    }
    lame_set_in_samplerate(lame, kSampleRate);
    // Set explicitly because LAME may otherwise pick a lower output rate at low bit rates.
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, right ? 2 : 1);
    lame_set_mode(lame, right ? JOINT_STEREO : MONO);
    lame_set_brate(lame, kbps);
    lame_set_VBR(lame, vbr_off);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 1);  // info frame: exact length and encoder delay for decoders
    lame_set_write_id3tag_automatic(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        error = "LAME refused the parameters";
        return false;
    }

    const size_t n = left.size();
    // LAME's worst case is 1.25 n + 7200 bytes; the rest leaves room for the flush, which appends
    // to the same buffer. One second gives 78709 bytes.
    std::vector<unsigned char> mp3(n * 5 / 4 + 7200 + 16384);
    const int written = lame_encode_buffer_ieee_float(lame, left.data(), right ? right->data() : nullptr,
                                                      static_cast<int>(n), mp3.data(),
                                                      static_cast<int>(mp3.size()));
    if (written < 0) {
        lame_close(lame);
        error = "LAME failed to encode (" + std::to_string(written) + ")";
        return false;
    }
    const int flushed = lame_encode_flush(lame, mp3.data() + written,
                                          static_cast<int>(mp3.size()) - written);
    if (flushed < 0) {
        lame_close(lame);
        error = "LAME failed to flush";
        return false;
    }
    mp3.resize(static_cast<size_t>(written + flushed));

    // The first frame LAME wrote is a placeholder for the info frame, filled in now.
    unsigned char tag[2880];
    // Must come after the flush, when the totals are known, and before the encoder is closed.
    const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    lame_close(lame);
    if (tagSize > 0 && tagSize <= sizeof tag && tagSize <= mp3.size())
        std::copy(tag, tag + tagSize, mp3.begin());

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot create " + path;
        return false;
    }
    const bool ok = std::fwrite(mp3.data(), 1, mp3.size(), f) == mp3.size();
    // Closing writes out buffered data and can fail too, so both results count; it runs even after
    // a short write.
    if (std::fclose(f) != 0 || !ok) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool writeCaf(const std::string& path, const Mono& samples, std::string& error) {
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) {
        // No handle exists after a failed open, so the null argument asks libsndfile for its last
        // open error.
        error = "cannot create " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    const sf_count_t n = static_cast<sf_count_t>(samples.size());
    // In mono one frame is one sample; libsndfile converts the floats to 16 bits.
    const bool ok = sf_writef_float(f, samples.data(), n) == n;
    sf_close(f);
    if (!ok) error = "cannot write " + path;
    return ok;
}

}  // namespace soundgen
