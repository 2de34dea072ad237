// CAF parsing (file header, 'desc' and 'data' chunks; every number big-endian) and the WAV
// wrapper that SDL_mixer loads from memory.
#include "engine/audio/CafReader.h"

#include <cmath>    // std::isfinite, std::lround
#include <cstring>  // std::memcpy

namespace tw {

namespace {

// Walks the chunks of a sound file held in memory, turns its samples into signed 16-bit values,
// and can wrap such samples in a second in-memory file. readCaf drives the reading: looksLikeCaf
// vets the file header, checkDescription vets the 'desc' fields, and convertSample relies on those
// checks for each sample it reads. wavFromPcm is a separate step that needs just a filled
// PcmSound. No state is kept between calls; a failure comes back as false with the reason in the
// caller's string.
constexpr uint32_t kFlagIsFloat = 1u << 0;
constexpr uint32_t kFlagIsLittleEndian = 1u << 1;
constexpr size_t kDescSize = 32;
constexpr size_t kFileHeaderSize = 8;
constexpr size_t kChunkHeaderSize = 12;

uint16_t readBigU16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t readBigU32(const uint8_t* p) {
    // Each byte is widened to unsigned before its shift; as a plain int, a first byte of 0x80 or
    // more shifted by 24 would reach the sign bit.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint64_t readBigU64(const uint8_t* p) { return (uint64_t(readBigU32(p)) << 32) | readBigU32(p + 4); }
double readBigF64(const uint8_t* p) {
    uint64_t bits = readBigU64(p);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string fourCC(const uint8_t* p) {
    std::string text(reinterpret_cast<const char*>(p), 4);
    // Unprintable bytes become '?' because these codes end up in error messages. The codes
    // compared against contain no '?', so a damaged code cannot turn into a match.
    for (char& c : text)
        if (c < 0x20 || c > 0x7E) c = '?';
    return text;
}

struct Description {
    double sampleRate = 0;
    std::string formatId;
    uint32_t flags = 0;
    uint32_t bytesPerPacket = 0;
    uint32_t framesPerPacket = 0;
    uint32_t channels = 0;
    uint32_t bits = 0;
};

bool checkDescription(const Description& d, std::string* error) {
    if (d.formatId != "lpcm") { *error = "format '" + d.formatId + "' is not linear PCM"; return false; }
    // NaN makes both range comparisons false, so it needs the isfinite test. The upper limit also
    // keeps the rate within int when readCaf rounds it.
    if (!std::isfinite(d.sampleRate) || d.sampleRate < 1000 || d.sampleRate > 384000) {
        *error = "bad sample rate";
        return false;
    }
    if (d.channels < 1 || d.channels > 8) { *error = "bad channel count " + std::to_string(d.channels); return false; }
    bool isFloat = (d.flags & kFlagIsFloat) != 0;
    bool bitsOk = isFloat ? (d.bits == 32 || d.bits == 64) : (d.bits == 8 || d.bits == 16 || d.bits == 24 || d.bits == 32);
    if (!bitsOk) { *error = "unsupported sample size " + std::to_string(d.bits) + " bits"; return false; }
    // Samples must be packed without padding: stereo 24-bit needs 2 * 3 = 6 bytes per packet.
    // readCaf steps by bits / 8 and divides by bytesPerPacket, which this check, after the channel
    // and size checks, proves to be non-zero.
    if (d.framesPerPacket != 1 || d.bytesPerPacket != d.channels * (d.bits / 8)) {
        *error = "packets are not single packed frames";
        return false;
    }
    return true;
}

// One sample at p, as a 16-bit value.
int16_t convertSample(const uint8_t* p, const Description& d) {
    const size_t bytes = d.bits / 8;
    const bool little = (d.flags & kFlagIsLittleEndian) != 0;
    uint64_t raw = 0;
    for (size_t i = 0; i < bytes; ++i) {
        // Both byte orders give the same number: 24-bit 0x123456 stored little-endian as 56 34 12
        // is read from index 2 down to 0.
        size_t index = little ? bytes - 1 - i : i;  // most significant byte first
        raw = (raw << 8) | p[index];
    }
    if (d.flags & kFlagIsFloat) {
        double value;
        if (d.bits == 32) {
            uint32_t bits32 = static_cast<uint32_t>(raw);
            float f;
            std::memcpy(&f, &bits32, sizeof f);
            value = f;
        } else {
            std::memcpy(&value, &raw, sizeof value);
        }
        // NaN would pass through both clamps below unchanged and has no usable rounded value, so
        // it becomes silence first; infinities do too.
        if (!std::isfinite(value)) value = 0.0;
        if (value > 1.0) value = 1.0;
        if (value < -1.0) value = -1.0;
        // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
        return static_cast<int16_t>(std::lround(value * 32767.0));
    }
    // Keep the top 16 bits of the signed integer.
    const unsigned shift = static_cast<unsigned>(d.bits) - 16;
    // The byte must become signed before it is scaled: 0x80 is -128 and gives -32768, 0x7F gives
    // 32512. The shift above is meaningful just for 24 and 32 bits.
    if (d.bits == 8) return static_cast<int16_t>(static_cast<int8_t>(raw) * 256);
    if (d.bits == 16) return static_cast<int16_t>(static_cast<uint16_t>(raw));
    // The shift is 8 for 24 bits and 16 for 32, so 0x123456 becomes 0x1234; the low bits are cut
    // off, not rounded.
    return static_cast<int16_t>(static_cast<uint16_t>(raw >> shift));
}

void appendLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

bool looksLikeCaf(const uint8_t* data, size_t size) {
    // The size test comes first so that neither the compare nor the version read leaves the
    // buffer.
    return size >= kFileHeaderSize && std::memcmp(data, "caff", 4) == 0 && readBigU16(data + 4) == 1;
}

// `out` is written once every check has passed, so a failed call leaves it as it was. Reading
// stops at the first 'data' chunk; whatever follows is not examined.
bool readCaf(const uint8_t* data, size_t size, PcmSound* out, std::string* error) {
    if (!looksLikeCaf(data, size)) { *error = "not a CAF file"; return false; }
    Description desc;
    bool haveDesc = false;
    size_t offset = kFileHeaderSize;
    while (offset < size) {
        if (size - offset < kChunkHeaderSize) { *error = "truncated chunk header"; return false; }
        const std::string type = fourCC(data + offset);
        const int64_t declared = static_cast<int64_t>(readBigU64(data + offset + 4));
        const size_t bodyStart = offset + kChunkHeaderSize;
        // Cannot wrap below zero, since the test above ensured that a whole chunk header is left.
        const size_t available = size - bodyStart;
        size_t bodySize;
        if (declared == -1 && type == "data") {
            bodySize = available;  // size unknown while recording: the data runs to the end
        } else if (declared < 0 || static_cast<uint64_t>(declared) > available) {
            *error = "chunk '" + type + "' runs past the end of the file";
            return false;
        } else {
            bodySize = static_cast<size_t>(declared);
        }
        const uint8_t* body = data + bodyStart;
        // Ensures that desc is filled and checked before a 'data' chunk uses it.
        if (!haveDesc && type != "desc") { *error = "the first chunk is not 'desc'"; return false; }
        if (type == "desc") {
            if (haveDesc) { *error = "more than one 'desc' chunk"; return false; }
            if (bodySize < kDescSize) { *error = "short 'desc' chunk"; return false; }
            desc.sampleRate = readBigF64(body);
            desc.formatId = fourCC(body + 8);
            desc.flags = readBigU32(body + 12);
            desc.bytesPerPacket = readBigU32(body + 16);
            desc.framesPerPacket = readBigU32(body + 20);
            desc.channels = readBigU32(body + 24);
            desc.bits = readBigU32(body + 28);
            if (!checkDescription(desc, error)) return false;
            haveDesc = true;
        } else if (type == "data") {
            if (bodySize < 4) { *error = "short 'data' chunk"; return false; }
            const uint8_t* samples = body + 4;  // after the edit count
            const size_t frameBytes = desc.bytesPerPacket;
            // Integer division drops the partial frame: a 14-byte body of 16-bit stereo has 10
            // sample bytes, giving 2 frames of 4 bytes and 2 bytes unused.
            const size_t frames = (bodySize - 4) / frameBytes;
            const size_t sampleBytes = desc.bits / 8;
            out->sampleRate = static_cast<int>(desc.sampleRate + 0.5);
            out->channels = static_cast<int>(desc.channels);
            out->samples.resize(frames * desc.channels);
            for (size_t i = 0; i < out->samples.size(); ++i)
                out->samples[i] = convertSample(samples + i * sampleBytes, desc);
            return true;
        }
        // Chunks of other types are skipped by their size. Even an empty body moves the offset
        // past its 12-byte header, so the loop always ends.
        offset = bodyStart + bodySize;
    }
    *error = haveDesc ? "no 'data' chunk" : "no 'desc' chunk";
    return false;
}

std::vector<uint8_t> wavFromPcm(const PcmSound& sound) {
    const uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
    const uint32_t channels = static_cast<uint32_t>(sound.channels);
    const uint32_t rate = static_cast<uint32_t>(sound.sampleRate);
    std::vector<uint8_t> wav;
    wav.reserve(44 + dataBytes);
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 leading bytes, hence 36 and not the full 44 header bytes.
    appendLittle(wav, 36 + dataBytes, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    appendLittle(wav, 16, 4);
    appendLittle(wav, 1, 2);  // PCM
    appendLittle(wav, channels, 2);
    appendLittle(wav, rate, 4);
    // Two bytes per sample: 44100 Hz stereo gives 176400 bytes per second and a block align of 4.
    appendLittle(wav, rate * channels * 2, 4);  // bytes per second
    appendLittle(wav, channels * 2, 2);         // block align
    appendLittle(wav, 16, 2);                   // bits per sample
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    appendLittle(wav, dataBytes, 4);
    for (int16_t sample : sound.samples) appendLittle(wav, static_cast<uint16_t>(sample), 2);
    return wav;
}

}  // namespace tw
