// Checks every generated sound: it is a real file of its format, decodes to the expected length,
// is loud enough to hear, never clips and starts and ends at silence (no click). MP3s are decoded
// with libsndfile and, as the game does, with SDL_mixer; "counter.caf" with the engine's own
// CAF reader.
#include "engine/audio/CafReader.h"  // tw::readCaf

#include <gtest/gtest.h>

#include <SDL.h>        // SDL_Init, SDL_setenv
#include <SDL_mixer.h>  // Mix_OpenAudio, Mix_LoadWAV
#include <sndfile.h>    // sf_open, sf_readf_float

#include <cctype>    // std::isalnum
#include <cmath>     // std::sqrt, std::abs, std::log10
#include <fstream>   // std::ifstream
#include <iterator>  // std::istreambuf_iterator
#include <ostream>   // std::ostream
#include <string>    // std::string
#include <vector>    // std::vector

namespace {

// Ends in a slash so that a bare file name from the table can be appended to it.
const std::string kSounds = std::string(TW_RESOURCES_DIR) + "/sounds/";

// One row of the table. Both length bounds are inclusive, and `channels` is the count stored in
// the file itself, not that of the playback device.
struct SoundCase {
    const char* file;
    double minSeconds, maxSeconds;
    int channels;
};

// Every sound the game preloads, with the length it should have.
const SoundCase kSoundCases[] = {
    {"gameTheme.mp3", 30.0, 60.0, 2},        {"backPackThrust.mp3", 30.0, 60.0, 1},
    {"backPaddle.mp3", 2.9, 3.1, 1},          {"boing.mp3", 0.2, 1.5, 1},
    {"coinCollection.mp3", 0.1, 0.8, 1},      {"rockCollision.mp3", 0.2, 1.5, 1},
    {"powerUpLaunch.mp3", 0.3, 2.0, 1},       {"hitGrass.mp3", 0.1, 1.0, 1},
    {"specialCollection.mp3", 0.3, 2.0, 1},   {"register.mp3", 0.3, 2.0, 1},
    {"shrinkPower.mp3", 0.3, 2.0, 1},         {"dieCharacter.mp3", 0.5, 3.0, 1},
    {"fireworks.mp3", 1.0, 5.0, 1},           {"powerUp_1.mp3", 0.3, 2.0, 1},
    {"powerUp_2.mp3", 0.3, 2.0, 1},           {"ouch.mp3", 0.2, 1.0, 1},
    {"buttonClick.mp3", 0.03, 0.3, 1},        {"continue.mp3", 0.5, 3.0, 1},
    {"counter.caf", 0.05, 0.5, 1},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SoundCase. Failures then print the file name instead of the raw bytes of the struct.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.file; }

// An empty `error` means the file opened. `format` packs container and encoding into one word, so
// compare it through libsndfile's masks. `samples` holds frames times channels values.
struct Decoded {
    int format = 0, sampleRate = 0, channels = 0;
    std::vector<float> samples;  // interleaved
    std::string error;
};

// Reports a failed open through `error` rather than by an assertion, leaving the numbers at zero
// and the samples empty, so a caller has to look at `error` before dividing by the rate or
// channels.
Decoded decodeWithSndfile(const std::string& path) {
    Decoded d;
    // libsndfile wants the format field zeroed before it opens a file for reading.
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        // With no handle to ask, a null argument yields the message of the last failed open.
        d.error = sf_strerror(nullptr);
        return d;
    }
    d.format = info.format;
    d.sampleRate = info.samplerate;
    d.channels = info.channels;
    // The read below counts in frames, not in floats, so the buffer needs one float per channel
    // for each frame: 100 stereo frames take 200.
    d.samples.resize(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t got = sf_readf_float(f, d.samples.data(), info.frames);
    // Cuts the buffer to what was really decoded, in case the header promised more frames; the
    // length checks then measure true audio.
    d.samples.resize(static_cast<size_t>(got * info.channels));
    sf_close(f);
    return d;
}

class SoundFile : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundFile, DecodesToAnAudibleCleanSignalOfTheRightLength) {
    const SoundCase& c = GetParam();
    const std::string file = c.file;
    const bool caf = file.size() > 4 && file.substr(file.size() - 4) == ".caf";
    const Decoded d = decodeWithSndfile(kSounds + file);
    ASSERT_EQ(d.error, "") << file;
    // The type mask keeps the container part of the format word, the submask below the sample
    // encoding.
    EXPECT_EQ(d.format & SF_FORMAT_TYPEMASK, caf ? SF_FORMAT_CAF : SF_FORMAT_MPEG) << file;
    if (caf) {
        EXPECT_EQ(d.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
    }
    EXPECT_EQ(d.sampleRate, 44100) << file;
    // Fatal, because the length and the first and last frames are worked out below from the
    // table's channel count.
    ASSERT_EQ(d.channels, c.channels) << file;

    // The vector counts every channel: 88200 stereo samples / 2 / 44100 Hz is 1 second.
    const double seconds = static_cast<double>(d.samples.size()) / c.channels / d.sampleRate;
    EXPECT_GE(seconds, c.minSeconds) << file;
    EXPECT_LE(seconds, c.maxSeconds) << file;

    double peak = 0.0, sum = 0.0, mean = 0.0;
    for (float v : d.samples) {
        peak = std::max(peak, static_cast<double>(std::abs(v)));
        sum += static_cast<double>(v) * v;
        mean += v;
    }
    mean /= static_cast<double>(d.samples.size());
    EXPECT_LT(std::abs(mean), 0.005) << file << " has a DC offset";
    // The tiny addend keeps the logarithm finite for pure silence, which comes out near -240 dB.
    // An RMS of 0.1 gives -20 dB, inside the accepted range of -30 to -6.
    const double rmsDb = 20.0 * std::log10(std::sqrt(sum / d.samples.size()) + 1e-12);
    EXPECT_GT(peak, 0.2) << file << " is too quiet";
    EXPECT_LT(peak, 0.99) << file << " clips";
    EXPECT_GT(rmsDb, -30.0) << file << " RMS";
    EXPECT_LT(rmsDb, -6.0) << file << " RMS";
    // Looks at each channel of the first and last frame. With 10 stereo samples the first frame is
    // at 0 and 1, and the last at 10 - 2 = 8 and 10 - 1 = 9.
    for (int ch = 0; ch < c.channels; ++ch) {
        EXPECT_LT(std::abs(d.samples[static_cast<size_t>(ch)]), 0.02) << file << " starts with a step";
        EXPECT_LT(std::abs(d.samples[d.samples.size() - static_cast<size_t>(c.channels - ch)]), 0.02)
            << file << " ends with a step";
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundFile, ::testing::ValuesIn(kSoundCases),
                         [](const ::testing::TestParamInfo<SoundCase>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "powerUp_1.mp3" becomes "powerUp_1_mp3".
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// The game plays MP3s through SDL_mixer and the CAF through the engine's own reader: both must
// accept every file and give the same length libsndfile does.
TEST(SoundFiles, LoadThroughTheGamesDecoders) {
    // Has to come before the audio subsystem starts, since SDL picks its driver then; the 1
    // overrides a value already in the environment.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    for (const SoundCase& c : kSoundCases) {
        const std::string file = c.file;
        const Decoded reference = decodeWithSndfile(kSounds + file);
        const size_t frames = reference.samples.size() / static_cast<size_t>(c.channels);
        if (file.substr(file.size() - 4) == ".caf") {
            std::ifstream in(kSounds + file, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            tw::PcmSound sound;
            std::string error;
            ASSERT_TRUE(tw::readCaf(bytes.data(), bytes.size(), &sound, &error)) << file << ": " << error;
            EXPECT_EQ(sound.sampleRate, 44100);
            // PCM has no codec padding, so the two readers must agree to the frame.
            EXPECT_EQ(sound.frames(), frames) << file;
            continue;
        }
        Mix_Chunk* chunk = Mix_LoadWAV((kSounds + file).c_str());
        ASSERT_NE(chunk, nullptr) << file << ": " << Mix_GetError();
        // SDL_mixer converts each chunk to the format opened above, mono files included, so a
        // frame is 2 bytes x 2 channels = 4 bytes.
        const size_t mixedFrames = chunk->alen / 4;  // 16-bit stereo device format
        // Allows 441 frames, or 10 ms, because MP3 decoders can differ in how they treat the
        // padding at either end.
        EXPECT_NEAR(static_cast<double>(mixedFrames), static_cast<double>(frames), 0.01 * 44100)
            << file;
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
