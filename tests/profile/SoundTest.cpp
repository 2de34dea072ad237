// Sound through Utility on the silent audio backend: the "sounds" switch silences effects at
// once, the "music" flag starts and stops the theme without restarting it.
#include <filesystem>  // std::filesystem
#include <fstream>     // std::ofstream
#include <string>      // std::string
#include <vector>      // std::vector

#include "engine/audio/AudioEngine.h"  // tw::AudioEngine, tw::AudioCall
#include "engine/io/FileUtils.h"       // tw::FileUtils
#include "tests/profile/ProfileFixture.h"

namespace {

// The fixture points the resource lookup at two placeholder files in the test's own folder and
// switches the shared audio engine to its silent backend. The tests then drive Utility and read
// back what the engine recorded, so a sound that should not play shows up as a missing request
// rather than something to listen for.
class SoundTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        std::filesystem::create_directories(folder_ + "/res/sounds");
        // Each temporary stream closes at the end of its statement, so both files are on disk
        // before the search path is set.
        for (const char* file : {"gameTheme.mp3", "coinCollection.mp3"})
            std::ofstream(folder_ + "/res/sounds/" + file) << "not decoded by the silent backend";
        tw::FileUtils::getInstance().setResourceRoot(folder_ + "/res");
        tw::FileUtils::getInstance().setSearchPaths({"sounds"});
        // The engine is one instance shared by all tests, so music left by an earlier test is
        // stopped here. The call list is cleared last, otherwise that stop could show up in the
        // lists the tests compare.
        audio().useSilentBackend();
        audio().stopBackgroundMusic();
        audio().clearCalls();
    }
    static tw::AudioEngine& audio() { return tw::AudioEngine::getInstance(); }
    // Keeps the order of the calls and drops their values, so one comparison checks which requests
    // were made, how often and in what sequence.
    static std::vector<std::string> actions() {
        std::vector<std::string> names;
        for (const tw::AudioCall& call : audio().calls()) names.push_back(call.action);
        return names;
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(SoundTest, SoundsOffGivesMinusOneAndSilence) {
    Utility::setShouldPlaySounds(false);
    EXPECT_EQ(-1, Utility::playSound("coinCollection.mp3", 1.0f));
    Utility::pauseSound(1);
    Utility::resumeSound(1);
    EXPECT_EQ(Names{}, actions()) << "no request may reach the audio engine";

    Utility::setShouldPlaySounds(true);
    const int id = Utility::playSound("coinCollection.mp3", 1.0f);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(audio().isEffectPlaying(id));
    // Exactly one call also shows that the pause and resume made while sounds were off were not
    // stored and sent later.
    ASSERT_EQ(1u, audio().calls().size());
    EXPECT_EQ("playEffect", audio().calls()[0].action);
    EXPECT_EQ(0.f, audio().calls()[0].value) << "effects play once, not looping";
    Utility::pauseSound(id);
    EXPECT_FALSE(audio().isEffectPlaying(id));
    Utility::setShouldPlaySounds(false);
    Utility::resumeSound(id);
    EXPECT_FALSE(audio().isEffectPlaying(id)) << "with sounds off a paused effect stays paused";
}

TEST_F(SoundTest, StoppingWorksWhateverTheSwitchAndReleaseStopsOnlyPausedEffects) {
    Utility::setShouldPlaySounds(true);
    const int playing = Utility::playSound("coinCollection.mp3");
    const int paused = Utility::playSound("coinCollection.mp3");
    Utility::pauseSound(paused);
    Utility::setShouldPlaySounds(false);  // switched off on the pause screen
    // Both ids are released with the switch off. Only the paused one may lead to a stop request.
    Utility::releasePausedSound(playing);
    Utility::releasePausedSound(paused);
    EXPECT_TRUE(audio().isEffectPlaying(playing)) << "a sound still playing ends by itself";
    EXPECT_FALSE(audio().isEffectPaused(paused)) << "a paused sound being forgotten is stopped";
    Utility::stopSound(playing);
    Utility::stopSound(-1);  // the id of a play made while sounds were off
    EXPECT_FALSE(audio().isEffectPlaying(playing));
    // The first stopEffect comes from releasing the paused sound, the second from
    // stopSound(playing). Releasing the playing sound and stopping -1 add nothing. The extra
    // parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ((Names{"playEffect", "playEffect", "pauseEffect", "stopEffect", "stopEffect"}), actions());
}

TEST_F(SoundTest, MusicFlagStartsTheThemeOnceAndStopsIt) {
    Utility::setShouldPlayBackgroundMusic(true);
    Utility::playOrPauseMusic("gameTheme.mp3");
    Utility::playOrPauseMusic("gameTheme.mp3");  // entering the menu twice
    EXPECT_EQ(Names{"playBackgroundMusic"}, actions());
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(1.f, audio().calls()[0].value) << "the theme loops";

    Utility::setShouldPlayBackgroundMusic(false);  // a run starts
    Utility::playOrPauseMusic("gameTheme.mp3");
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    Utility::playOrPauseMusic("gameTheme.mp3");
    // The second call with the flag off finds no music playing, so the list holds one stop and not
    // two.
    EXPECT_EQ((Names{"playBackgroundMusic", "stopBackgroundMusic"}), actions());
}
