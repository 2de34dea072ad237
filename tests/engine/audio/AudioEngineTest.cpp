// Audio engine through the silent backend (ids, states, the call record, missing files) and
// through SDL_mixer on the dummy device (a real CAF effect plays; broken files do not; channels
// come back when effects end or stop; the background pause resumes only what was playing), and
// on both the cap on copies of one file (the newest replace the oldest).
// The mixer cases skip where no audio device opens. They play looping effects wherever a state
// is checked, so nothing depends on how fast the audio thread runs; only the "ends by itself"
// case waits for the mixer, with a generous deadline.
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <SDL.h>  // SDL_Delay, SDL_GetTicks

#include <cstdlib>  // setenv
#include <string>   // std::to_string

#include "engine/core/Log.h"        // Log::recentLines
#include "engine/io/FileUtils.h"    // FileUtils
#include "tests/engine/audio/CafTestFiles.h"
#include "tests/engine/io/TempDir.h"

namespace tw {
namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().setResourceRoot(dir.path());
        FileUtils::getInstance().setSearchPaths({"sounds"});
        dir.write("sounds/buttonClick.mp3", "not checked by the silent backend");
        dir.write("sounds/gameTheme.mp3", "theme");
        ASSERT_TRUE(tw_test::writeCaf(dir.file("sounds/counter.caf"), SF_FORMAT_PCM_16, 2, 44100,
                                      tw_test::toneSamples(44100)));
        ASSERT_TRUE(tw_test::writeCaf(dir.file("sounds/blip.caf"), SF_FORMAT_PCM_16, 2, 44100,
                                      tw_test::toneSamples(441)));  // 10 ms
        dir.write("sounds/garbage.caf", "caff but not really");
        Log::clearRecent();
    }
    /// Opens the mixer on SDL's dummy driver; false (the test skips) where no device opens.
    bool openMixer() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        audio.useMixerBackend();
        audio.preloadEffect("counter.caf");
        return !audio.isSilent();
    }
    void TearDown() override {
        audio.useSilentBackend();
        FileUtils::getInstance().setSearchPaths({});
        FileUtils::getInstance().setResourceRoot(".");
    }
    tw_test::TempDir dir;
    AudioEngine& audio = AudioEngine::getInstance();
};

TEST_F(AudioEngineTest, SilentBackendHandsOutIdsAndRecordsRequests) {
    audio.useSilentBackend();
    unsigned int first = audio.playEffect("buttonClick.mp3");
    unsigned int second = audio.playEffect("counter.caf", true);
    EXPECT_NE(first, 0u);
    EXPECT_GT(second, first);
    EXPECT_EQ(audio.playEffect("missing.mp3"), 0u);
    EXPECT_EQ(audio.playEffect("missing.mp3"), 0u);
    std::string lines = Log::recentLines();
    EXPECT_EQ(lines, "AUDIO: missing.mp3: cannot find it; it will not play\n") << "logged once";

    audio.pauseEffect(first);
    EXPECT_FALSE(audio.isEffectPlaying(first));
    EXPECT_TRUE(audio.isEffectPaused(first));
    EXPECT_TRUE(audio.isEffectPlaying(second));
    audio.pauseAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(second));
    audio.resumeAllEffects();
    EXPECT_TRUE(audio.isEffectPlaying(second)) << "what played before the pause of all plays again";
    EXPECT_TRUE(audio.isEffectPaused(first)) << "what was paused on its own stays paused";
    audio.resumeEffect(first);
    EXPECT_TRUE(audio.isEffectPlaying(first));
    audio.stopEffect(first);
    audio.resumeEffect(first);
    EXPECT_FALSE(audio.isEffectPlaying(first)) << "a stopped effect does not come back";
    audio.pauseEffect(0);  // "nothing played" id: no effect, no crash

    const std::vector<AudioCall>& calls = audio.calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0].action, "playEffect");
    EXPECT_EQ(calls[0].file, "buttonClick.mp3");
    EXPECT_EQ(calls[0].id, first);
    EXPECT_EQ(calls[1].value, 1.f) << "looping play";
    EXPECT_EQ(calls[2].id, 0u) << "the missing file is recorded as asked, with no id";
    EXPECT_EQ(calls.back().action, "pauseEffect");
    EXPECT_EQ(audio.allocatedChannels(), 0) << "no mixer, no channels";
    EXPECT_EQ(audio.effectsPlaying(), 0) << "nothing is heard without a device";
}

TEST_F(AudioEngineTest, SilentBackendMusicStatesAndVolumes) {
    audio.useSilentBackend();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("gameTheme.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusicFile(), "gameTheme.mp3");
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "paused music is not playing";
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "resume does not restart stopped music";
    audio.playBackgroundMusic("noTheme.mp3");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    for (float asked : {0.5f, -1.f, 3.f}) {
        audio.setBackgroundMusicVolume(asked);
        audio.setEffectsVolume(asked);
        float expected = asked < 0 ? 0.f : asked > 1 ? 1.f : asked;
        EXPECT_EQ(audio.getBackgroundMusicVolume(), expected);
        EXPECT_EQ(audio.getEffectsVolume(), expected);
        EXPECT_EQ(audio.calls().back().value, expected);
    }
    audio.setEffectsVolume(1.f);
    audio.setBackgroundMusicVolume(1.f);
}

TEST_F(AudioEngineTest, MixerPlaysARealCafEffectAndRefusesBrokenFiles) {
    if (!openMixer()) GTEST_SKIP() << "no audio device here: " << Log::recentLines();
    unsigned int id = audio.playEffect("counter.caf", true);  // looping: cannot end under the test
    ASSERT_NE(id, 0u) << Log::recentLines();
    EXPECT_TRUE(audio.isEffectPlaying(id));
    EXPECT_EQ(audio.effectsPlaying(), 1);
    audio.pauseEffect(id);
    EXPECT_FALSE(audio.isEffectPlaying(id)) << "paused at SDL tick " << SDL_GetTicks();
    EXPECT_TRUE(audio.isEffectPaused(id));
    EXPECT_EQ(audio.effectsPlaying(), 0);
    EXPECT_EQ(audio.channelsInUse(), 1) << "a paused effect keeps its channel";
    audio.resumeEffect(id);
    EXPECT_TRUE(audio.isEffectPlaying(id));
    unsigned int again = audio.playEffect("counter.caf", true);
    EXPECT_NE(again, id) << "a second play of the same file gets its own id";
    EXPECT_EQ(audio.effectsPlaying(), 2);
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(id));
    EXPECT_EQ(audio.channelsInUse(), 0);

    Log::clearRecent();
    EXPECT_EQ(audio.playEffect("garbage.caf"), 0u);
    EXPECT_EQ(audio.playEffect("garbage.caf"), 0u);
    EXPECT_EQ(audio.playEffect("buttonClick.mp3"), 0u) << "text named .mp3 cannot be decoded";
    std::string lines = Log::recentLines();
    EXPECT_NE(lines.find("AUDIO: garbage.caf: not a CAF file; it will not play"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("garbage.caf", lines.find("garbage.caf") + 1), std::string::npos) << "once: " << lines;
    EXPECT_NE(lines.find("AUDIO: buttonClick.mp3: cannot decode it"), std::string::npos) << lines;
    EXPECT_EQ(audio.refusedPlays(), 0) << "files that cannot play are not busy channels";
    audio.end();
}

// A launch notes its effects and decodes them one a frame after the first is shown; what is
// played before its turn plays at once, what is unloaded before it is never decoded.
TEST_F(AudioEngineTest, MixerDecodesPreloadsOneAtATimeLater) {
    if (!openMixer()) GTEST_SKIP() << "no audio device here: " << Log::recentLines();
    ASSERT_TRUE(audio.decodeNextPreload()) << "counter.caf, noted by openMixer";
    Log::clearRecent();
    for (const char* file : {"blip.caf", "garbage.caf", "blip.caf", "counter.caf", "buttonClick.mp3"})
        audio.preloadEffect(file);
    EXPECT_EQ(Log::recentLines(), "") << "nothing decoded yet";

    const unsigned int id = audio.playEffect("blip.caf");
    EXPECT_NE(id, 0u) << "played before its turn: decoded now";
    EXPECT_EQ(Log::recentLines(), "AUDIO: loaded effect blip.caf\n");
    audio.stopEffect(id);
    audio.unloadEffect("buttonClick.mp3");
    Log::clearRecent();
    EXPECT_TRUE(audio.decodeNextPreload()) << "blip.caf's turn";
    EXPECT_TRUE(audio.decodeNextPreload()) << "garbage.caf's turn";
    EXPECT_FALSE(audio.decodeNextPreload()) << "blip.caf noted once, counter.caf decoded already, buttonClick.mp3 unloaded";
    EXPECT_EQ(Log::recentLines(), "AUDIO: garbage.caf: not a CAF file; it will not play\n")
        << "each decoded once, in turn";
    audio.end();
}

TEST_F(AudioEngineTest, MixerChannelsComeBackWhenEffectsEndOrStop) {
    if (!openMixer()) GTEST_SKIP() << "no audio device here: " << Log::recentLines();
    const int initial = audio.allocatedChannels();
    ASSERT_EQ(initial, 16);

    // Stopped effects free their channels at once: many more plays than channels.
    for (int i = 0; i < 5 * initial; ++i) {
        unsigned int id = audio.playEffect("counter.caf", true);
        ASSERT_NE(id, 0u) << "play " << i;
        audio.pauseEffect(id);  // a paused effect is stopped like any other
        audio.stopEffect(id);
        EXPECT_FALSE(audio.isEffectPaused(id));
    }
    EXPECT_EQ(audio.channelsInUse(), 0);
    EXPECT_EQ(audio.allocatedChannels(), initial) << "stopping gives the channel back";

    // An effect that ends on its own frees its channel without a call (the audio thread's
    // report is read on the main thread).
    unsigned int blip = audio.playEffect("blip.caf");
    ASSERT_NE(blip, 0u);
    const Uint32 deadline = SDL_GetTicks() + 5000;
    while (audio.channelsInUse() > 0 && SDL_GetTicks() < deadline) SDL_Delay(5);
    EXPECT_EQ(audio.channelsInUse(), 0) << "the 10-ms effect still holds its channel after 5 s";
    EXPECT_FALSE(audio.isEffectPlaying(blip));
    audio.resumeEffect(blip);  // a finished id does nothing
    EXPECT_EQ(audio.effectsPlaying(), 0);

    // Paused effects keep their channels; only then does the engine allocate more, up to its cap.
    // As many files as it takes to fill every channel within the cap on copies of one file.
    const int files = EffectChannels::kMaxChannels / AudioEngine::kMaxCopiesPerEffect;
    for (int f = 0; f < files; ++f)
        ASSERT_TRUE(tw_test::writeCaf(dir.file("sounds/loop" + std::to_string(f) + ".caf"), SF_FORMAT_PCM_16, 2,
                                      44100, tw_test::toneSamples(441)));
    std::vector<unsigned int> held;
    for (int i = 0; i < EffectChannels::kMaxChannels; ++i) {
        held.push_back(audio.playEffect("loop" + std::to_string(i % files) + ".caf", true));
        ASSERT_NE(held.back(), 0u) << "play " << i << " with " << audio.allocatedChannels() << " channels";
        audio.pauseEffect(held.back());
    }
    EXPECT_EQ(audio.allocatedChannels(), EffectChannels::kMaxChannels);
    Log::clearRecent();
    EXPECT_EQ(audio.playEffect("counter.caf"), 0u) << "every channel holds a paused effect";
    EXPECT_EQ(audio.playEffect("counter.caf"), 0u);
    EXPECT_EQ(audio.refusedPlays(), 2);
    std::string lines = Log::recentLines();
    EXPECT_NE(lines.find("AUDIO: all 128 channels are busy"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("busy", lines.find("busy") + 1), std::string::npos) << "once: " << lines;
    for (unsigned int id : held) audio.stopEffect(id);
    EXPECT_EQ(audio.channelsInUse(), 0);
    EXPECT_NE(audio.playEffect("counter.caf"), 0u) << "freed channels play again";
    audio.end();
}

// Any number of plays of one file are accepted; the newest copies sound, each further play
// replacing the oldest copy (playing or paused), and other files are not touched.
void checkCopiesOfOneFileAreCapped(AudioEngine& audio) {
    const int cap = AudioEngine::kMaxCopiesPerEffect;
    unsigned int other = audio.playEffect("blip.caf", true);
    std::vector<unsigned int> ids;
    for (int i = 0; i < cap + 3; ++i) {
        ids.push_back(audio.playEffect("counter.caf", true));
        ASSERT_NE(ids.back(), 0u) << "play " << i << " of one file: every play is accepted";
        if (i == 1) audio.pauseEffect(ids.back());  // a paused copy counts, and is replaced in turn
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        const bool newest = i + cap >= ids.size();
        const bool held = audio.isEffectPlaying(ids[i]) || audio.isEffectPaused(ids[i]);
        EXPECT_EQ(newest, held) << "copy " << i << " of " << ids.size() << " (the newest " << cap << " sound)";
    }
    EXPECT_TRUE(audio.isEffectPlaying(other)) << "another file's effect is not replaced";
    audio.stopEffect(ids.back());
    EXPECT_NE(audio.playEffect("counter.caf", true), 0u);
    EXPECT_TRUE(audio.isEffectPlaying(ids[ids.size() - cap])) << "a stopped copy leaves room: nothing else is replaced";
}

TEST_F(AudioEngineTest, SilentBackendCapsCopiesOfOneFile) {
    audio.useSilentBackend();
    checkCopiesOfOneFileAreCapped(audio);
}

TEST_F(AudioEngineTest, MixerCapsCopiesOfOneFile) {
    if (!openMixer()) GTEST_SKIP() << "no audio device here: " << Log::recentLines();
    checkCopiesOfOneFileAreCapped(audio);
    EXPECT_EQ(audio.channelsInUse(), AudioEngine::kMaxCopiesPerEffect + 1) << "replaced copies hold no channel of ours";
    EXPECT_EQ(audio.refusedPlays(), 0);
    audio.end();
}

TEST_F(AudioEngineTest, MixerBackgroundPauseResumesOnlyWhatWasPlaying) {
    if (!openMixer()) GTEST_SKIP() << "no audio device here: " << Log::recentLines();
    unsigned int playing = audio.playEffect("counter.caf", true);
    unsigned int paused = audio.playEffect("counter.caf", true);
    unsigned int pausedDuring = audio.playEffect("counter.caf", true);
    ASSERT_TRUE(playing && paused && pausedDuring);
    audio.pauseEffect(paused);

    audio.pauseAllEffects();
    EXPECT_EQ(audio.effectsPlaying(), 0) << "the background silences everything";
    audio.pauseEffect(pausedDuring);  // paused by id while in the background
    audio.resumeAllEffects();
    EXPECT_TRUE(audio.isEffectPlaying(playing));
    EXPECT_TRUE(audio.isEffectPaused(paused)) << "was paused before the game left";
    EXPECT_TRUE(audio.isEffectPaused(pausedDuring)) << "was paused by id after the game left";
    EXPECT_EQ(audio.effectsPlaying(), 1);
    audio.resumeEffect(paused);
    EXPECT_EQ(audio.effectsPlaying(), 2) << "an effect paused on its own resumes by its id";
    audio.end();
}

}  // namespace
}  // namespace tw
