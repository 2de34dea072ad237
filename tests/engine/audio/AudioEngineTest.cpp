// Audio engine through the silent backend (ids, states, the call record, missing files) and
// through SDL_mixer on the dummy device (a real CAF effect plays; broken files do not).
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>  // setenv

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
        dir.write("sounds/garbage.caf", "caff but not really");
        Log::clearRecent();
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
    EXPECT_TRUE(audio.isEffectPlaying(second));
    audio.pauseAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(second));
    audio.resumeAllEffects();
    EXPECT_TRUE(audio.isEffectPlaying(first) && audio.isEffectPlaying(second));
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
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    audio.useMixerBackend();
    unsigned int id = audio.playEffect("counter.caf");
    if (audio.isSilent()) GTEST_SKIP() << "no audio device here: " << Log::recentLines();
    ASSERT_NE(id, 0u) << Log::recentLines();
    EXPECT_TRUE(audio.isEffectPlaying(id));
    audio.pauseEffect(id);
    EXPECT_FALSE(audio.isEffectPlaying(id));
    audio.resumeEffect(id);
    EXPECT_TRUE(audio.isEffectPlaying(id));
    unsigned int again = audio.playEffect("counter.caf");
    EXPECT_NE(again, id) << "a second play of the same file gets its own id";
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(id));

    Log::clearRecent();
    EXPECT_EQ(audio.playEffect("garbage.caf"), 0u);
    EXPECT_EQ(audio.playEffect("garbage.caf"), 0u);
    EXPECT_EQ(audio.playEffect("buttonClick.mp3"), 0u) << "text named .mp3 cannot be decoded";
    std::string lines = Log::recentLines();
    EXPECT_NE(lines.find("AUDIO: garbage.caf: not a CAF file; it will not play"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("garbage.caf", lines.find("garbage.caf") + 1), std::string::npos) << "once: " << lines;
    EXPECT_NE(lines.find("AUDIO: buttonClick.mp3: cannot decode it"), std::string::npos) << lines;
    audio.end();
}

}  // namespace
}  // namespace tw
