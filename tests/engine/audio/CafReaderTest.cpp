// CAF decoding of real files written by libsndfile, and refusal of what we cannot play.
#include "engine/audio/CafReader.h"

#include <gtest/gtest.h>

#include "tests/engine/audio/CafTestFiles.h"
#include "tests/engine/io/TempDir.h"

namespace tw {
namespace {

// Checks the CAF reader against files that libsndfile has just written, so the expected samples
// come from an independent encoder. One test writes the same stereo samples in several PCM layouts
// and compares the decoded result. Another alters a good file or supplies foreign bytes, and looks
// for the reason in the error text. The last test checks the header and sample bytes of the WAV
// built from a decoded sound.
std::vector<uint8_t> bytesOf(const std::string& path) {
    std::string text = tw_test::TempDir::read(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(CafReader, DecodesEveryLinearPcmLayout) {
    // Eight interleaved values make four stereo frames. Both ends of the 16-bit range are
    // included, so a wrong sign, scale or byte order shows up.
    const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 256, -256, 12345};
    // The tolerance is in 16-bit steps. Eight-bit storage keeps just the top byte: 32767 becomes
    // 127, which scales back to 32512, exactly 255 away.
    struct Case { const char* name; int format; int tolerance; };
    const Case cases[] = {
        {"16-bit big-endian", SF_FORMAT_PCM_16, 0},
        {"16-bit little-endian", SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, 0},
        {"24-bit", SF_FORMAT_PCM_24, 0},
        {"32-bit", SF_FORMAT_PCM_32 | SF_ENDIAN_LITTLE, 0},
        {"8-bit", SF_FORMAT_PCM_S8, 255},
        {"float", SF_FORMAT_FLOAT, 1},
        {"double", SF_FORMAT_DOUBLE, 1},
    };
    tw_test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file("sound.caf");
        ASSERT_TRUE(tw_test::writeCaf(path, c.format, 2, 22050, samples));
        std::vector<uint8_t> bytes = bytesOf(path);
        PcmSound sound;
        std::string error;
        ASSERT_TRUE(readCaf(bytes.data(), bytes.size(), &sound, &error)) << error;
        EXPECT_EQ(sound.sampleRate, 22050);
        EXPECT_EQ(sound.channels, 2);
        // This has to be an assertion, because the loop below indexes both vectors with the same
        // counter.
        ASSERT_EQ(sound.samples.size(), samples.size());
        EXPECT_EQ(sound.frames(), samples.size() / 2);
        for (size_t i = 0; i < samples.size(); ++i)
            EXPECT_NEAR(sound.samples[i], samples[i], c.tolerance) << "sample " << i;
    }
}

TEST(CafReader, RefusesWhatIsNotPlainPcm) {
    tw_test::TempDir dir;
    ASSERT_TRUE(tw_test::writeCaf(dir.file("alac.caf"), SF_FORMAT_ALAC_16, 1, 44100, tw_test::toneSamples(400)));
    ASSERT_TRUE(tw_test::writeCaf(dir.file("good.caf"), SF_FORMAT_PCM_16, 1, 44100, {1, 2, 3, 4}));
    const std::vector<uint8_t> good = bytesOf(dir.file("good.caf"));

    // Each call changes a fresh copy of the good file, so a case carries one defect and its error
    // can't come from another.
    auto withByte = [&](size_t offset, uint8_t value) {
        std::vector<uint8_t> copy = good;
        copy[offset] = value;
        return copy;
    };
    // Layout of libsndfile's file: header (8), 'desc' chunk header (12) then its 32 bytes.
    const size_t desc = 8 + 12;
    struct Case { const char* name; std::vector<uint8_t> bytes; const char* reason; };
    // CAF numbers here are big-endian, so desc + 27 and desc + 31 are the low bytes of the channel
    // count and bits per channel. The chunk size is eight bytes starting at 8 + 4; 0x7f in its top
    // byte makes it enormous yet still positive.
    const Case cases[] = {
        {"ALAC", bytesOf(dir.file("alac.caf")), "not linear PCM"},
        {"empty", {}, "not a CAF file"},
        {"WAV", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a CAF file"},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 8), "no 'desc' chunk"},
        {"cut inside desc", std::vector<uint8_t>(good.begin(), good.begin() + desc + 10), "runs past the end"},
        {"zero channels", withByte(desc + 27, 0), "bad channel count"},
        {"12-bit samples", withByte(desc + 31, 12), "unsupported sample size"},
        {"huge chunk size", withByte(8 + 4, 0x7f), "runs past the end"},
    };
    for (const Case& c : cases) {
        PcmSound sound;
        std::string error;
        EXPECT_FALSE(readCaf(c.bytes.data(), c.bytes.size(), &sound, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(CafReader, WavWrapperHoldsTheSamples) {
    PcmSound sound;
    sound.sampleRate = 8000;
    sound.channels = 1;
    sound.samples = {1, -2, 300};
    std::vector<uint8_t> wav = wavFromPcm(sound);
    // Three 16-bit samples take 6 bytes after the 44-byte header. Asserting the size first keeps
    // the fixed indexes below in range.
    ASSERT_EQ(wav.size(), 44u + 6u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    EXPECT_EQ(wav[24] | (wav[25] << 8), 8000 & 0xffff);
    // The second sample sits at bytes 46 and 47, low byte first: FE FF gives 65534, which the cast
    // turns back into -2.
    EXPECT_EQ(static_cast<int16_t>(wav[46] | (wav[47] << 8)), -2);
}

}  // namespace
}  // namespace tw
