// Reader for Core Audio Format files holding linear PCM ("counter.caf"), which SDL_mixer cannot
// decode itself. The samples are converted to 16-bit and handed to the mixer as an in-memory WAV.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>  // int16_t, uint8_t
#include <string>   // std::string
#include <vector>   // std::vector

namespace tw {

/// Decoded sound: interleaved signed 16-bit samples.
struct PcmSound {
    int sampleRate = 0;  ///< frames per second
    int channels = 0;
    std::vector<int16_t> samples;  ///< channels * frames values, interleaved
    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

/// True when the bytes start like a CAF file ("caff", version 1).
bool looksLikeCaf(const uint8_t* data, size_t size);

/// Decodes a CAF file of linear PCM: signed integers of 8, 16, 24 or 32 bits or floats of 32 or
/// 64 bits, big- or little-endian, 1 to 8 channels, one frame per packet. Integer samples keep
/// their top 16 bits; floats are clamped to [-1, 1]. A trailing partial frame is dropped.
/// Returns false and says why in `error` for anything else (compressed formats, a missing or
/// misplaced 'desc' chunk, no 'data' chunk, chunks running past the end, absurd values).
bool readCaf(const uint8_t* data, size_t size, PcmSound* out, std::string* error);

/// A complete RIFF/WAVE file (16-bit PCM) holding `sound`, for SDL_mixer's WAV loader.
std::vector<uint8_t> wavFromPcm(const PcmSound& sound);

}  // namespace tw
