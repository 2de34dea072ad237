// Writes small real CAF files with libsndfile for the audio tests.
#pragma once

#include <sndfile.h>  // sf_open, sf_write_short, SF_FORMAT_*

#include <cstdint>  // int16_t
#include <string>   // std::string
#include <vector>   // std::vector

namespace tw_test {

/// Writes `samples` (interleaved) as a CAF file of the given libsndfile subtype (and endian
/// flag); false when libsndfile refuses.
inline bool writeCaf(const std::string& path, int subtypeAndEndian, int channels, int rate,
                     const std::vector<int16_t>& samples) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_CAF | subtypeAndEndian;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    sf_count_t written = 0;
    const int subtype = subtypeAndEndian & SF_FORMAT_SUBMASK;
    if (subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE) {
        // libsndfile stores shorts unscaled in float files; floats belong in [-1, 1].
        std::vector<double> scaled;
        for (int16_t s : samples) scaled.push_back(s / 32768.0);
        written = sf_write_double(file, scaled.data(), static_cast<sf_count_t>(scaled.size()));
    } else {
        written = sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    }
    sf_close(file);
    return written == static_cast<sf_count_t>(samples.size());
}

/// A short stereo tone, loud enough to tell from silence.
inline std::vector<int16_t> toneSamples(int frames) {
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        int16_t v = static_cast<int16_t>((i % 40 < 20) ? 12000 : -12000);
        samples.push_back(v);
        samples.push_back(static_cast<int16_t>(-v));
    }
    return samples;
}

}  // namespace tw_test
