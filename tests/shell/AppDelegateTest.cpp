// Launch, background and foreground of the application object on the headless engine: device
// class and directories from the frame width, first-run defaults across relaunches, sound
// preloading, and the pause flag and audio freeze around the background.
#include <stdlib.h>  // mkdtemp

#include <algorithm>   // std::min
#include <filesystem>  // std::filesystem::remove_all
#include <memory>      // std::unique_ptr
#include <string>      // std::string
#include <vector>      // std::vector

#include <SDL.h>        // SDL_setenv
#include <SDL_mixer.h>  // Mix_VolumeMusic, MIX_MAX_VOLUME
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"  // tw::AudioEngine
#include "engine/core/Director.h"      // tw::Director
#include "engine/core/Log.h"           // tw::Log
#include "engine/io/FileUtils.h"       // tw::FileUtils
#include "engine/io/SettingsStore.h"   // tw::SettingsStore
#include "profile/Utility.h"
#include "shell/AppDelegate.h"

namespace {

using Names = std::vector<std::string>;

// Each test drives a real AppDelegate through launch, background, foreground and quit, then checks
// what it left in process-wide state: the director, the settings store, the audio engine and the
// Utility flags. That state outlives a test, so SetUp points it at a new temporary folder and
// clears it. The audio engine keeps a list of its calls, which the tests compare in order.
// Settings are checked through quitAndReload() or a second SettingsStore on the same folder, so a
// value held only in memory shows up as lost.
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X characters, so this must be a writable
        // array, and folder_ can be filled only after the call.
        char pattern[] = "/tmp/tw-shell-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
        tw::SettingsStore::getInstance().setDirectory(folder_);
        tw::FileUtils::getInstance().setResourceRoot(TW_RESOURCES_DIR);
        tw::AudioEngine::getInstance().useSilentBackend();
        // The stop comes before clearCalls, so a recorded stop cannot end up in the test's list.
        // The preload test counts on its first entry being the first call of the launch.
        tw::AudioEngine::getInstance().stopBackgroundMusic();
        tw::AudioEngine::getInstance().clearCalls();
        tw::Director::getInstance()->reset();
        Utility::isGameScene = false;
        Utility::isPauseScene = false;
    }
    void TearDown() override {
        tw::Director::getInstance()->reset();
        tw::SettingsStore::getInstance().setDirectory(folder_);
        std::filesystem::remove_all(folder_);
    }

    /// A fresh application launched on a frame of the given size, as the platform glue does it.
    void launch(float width, float height) {
        // The frame size must be set before applicationDidFinishLaunching, which takes the device
        // class from its width. A failed ASSERT in here leaves only this helper, so the calling
        // test still goes on.
        tw::Director::getInstance()->reset();
        tw::Director::getInstance()->setFrameSize(tw::Size(width, height));
        app_.reset(new AppDelegate());
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
    }
    /// Quits (the glue destroys the application) and reads the profile back from disk.
    void quitAndReload() {
        // The application is destroyed while the store still points at folder_. The detour through
        // another folder makes the last call a real change of directory, so the values come from
        // the file and not from memory.
        app_.reset();
        tw::SettingsStore::getInstance().setDirectory(folder_ + "/elsewhere");
        tw::SettingsStore::getInstance().setDirectory(folder_);
    }
    // Gives the actions in call order since the last clearCalls, without their file names.
    static Names audioActions() {
        Names names;
        for (const tw::AudioCall& call : tw::AudioEngine::getInstance().calls())
            names.push_back(call.action);
        return names;
    }

    std::string folder_;
    // Empty until launch() and again after quitAndReload(), so a test must launch before it sends
    // background or foreground events.
    std::unique_ptr<AppDelegate> app_;
};

}  // namespace

TEST_F(AppDelegateTest, FrameWidthChoosesTheDeviceClassDesignSizeAndDirectories) {
    struct Case {
        float width, height;
        bool hd;
    };
    for (const Case& c : {Case{767, 1024, false}, Case{768, 1024, true}, Case{800, 480, true},
                          Case{480, 320, false}}) {
        launch(c.width, c.height);
        const tw::Director* director = tw::Director::getInstance();
        const tw::Size expectedDesign = c.hd ? tw::Size(1024, 768) : tw::Size(480, 320);
        EXPECT_EQ(c.hd, Utility::isIPad()) << "frame width " << c.width;
        EXPECT_TRUE(Utility::isAndroid);
        EXPECT_EQ(expectedDesign, director->getWinSize()) << "frame width " << c.width;
        EXPECT_EQ(1.f, director->getContentScaleFactor());
        EXPECT_DOUBLE_EQ(1.0 / 60.0, director->getAnimationInterval());
        EXPECT_EQ(AppDelegate::resourceDirectories(c.hd),
                  tw::FileUtils::getInstance().getSearchPaths());
        EXPECT_NE(nullptr, director->getRunningScene());
    }
}

TEST_F(AppDelegateTest, DirectoryOrderOfBothClasses) {
    const Names hd = {"Images/HD",
                      "Particles/HD",
                      "Physics/HD",
                      "Sheets/HD/Backgrounds",
                      "Sheets/HD/ButtonsAndIcons",
                      "Sheets/HD/Character",
                      "Sheets/HD/LowerCave(WithGrass)",
                      "Sheets/HD/LowerCave(WithoutGrass)",
                      "Sheets/HD/UpperCave(WithGrass)",
                      "Sheets/HD/UpperCave(WithoutGrass)",
                      "sounds",
                      "Resources",
                      "CommonPlist",
                      "Fonts"};
    // The normal class keeps its cave sheets in one folder where HD has four, so this list has 11
    // entries against 14. Vectors compare element by element, so a changed order fails as well.
    const Names normal = {"Images/Normal",
                          "Particles/Normal",
                          "Physics/Normal",
                          "Sheets/Normal/Backgrounds",
                          "Sheets/Normal/ButtonsAndIcons",
                          "Sheets/Normal/Character",
                          "Sheets/Normal/Caves",
                          "sounds",
                          "Resources",
                          "CommonPlist",
                          "Fonts"};
    EXPECT_EQ(hd, AppDelegate::resourceDirectories(true));
    EXPECT_EQ(normal, AppDelegate::resourceDirectories(false));
}

TEST_F(AppDelegateTest, FirstRunDefaultsAreWrittenOnceAndSoundsOffSurvivesARelaunch) {
    launch(1024, 768);
    quitAndReload();
    // True does not mean that this is the first run: the flag is still true after the second
    // launch below, when the defaults are already in place.
    EXPECT_TRUE(Utility::getFirstRun());
    EXPECT_TRUE(Utility::shouldPlaySounds());
    // A separate store on the same folder reads what was saved. Only the presence of the key is
    // checked, not its value.
    EXPECT_TRUE(tw::SettingsStore(folder_).hasKey("music"));

    Utility::setShouldPlaySounds(false);
    quitAndReload();
    launch(1024, 768);
    EXPECT_FALSE(Utility::shouldPlaySounds()) << "the defaults are written only on a first run";
    EXPECT_TRUE(Utility::getFirstRun());
}

// The first scene stands where the menu will be: the run it starts plays no power-up below
// level 1, and levels the player already bought stay.
// The switch sets the music volume; a launch starts the theme at the stored switch's volume, on
// the silent stand-in and on the mixer (a real device when one opens, else its silent fallback).
TEST_F(AppDelegateTest, LaunchSetsTheMusicVolumeFromTheStoredSoundSwitch) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    tw::AudioEngine& audio = tw::AudioEngine::getInstance();
    for (bool mixer : {false, true}) {
        for (bool sounds : {false, true}) {
            const std::string what = std::string(mixer ? "mixer" : "silent") + ", sounds " + (sounds ? "on" : "off");
            if (mixer) audio.useMixerBackend();
            else audio.useSilentBackend();
            audio.setBackgroundMusicVolume(sounds ? 0.f : 1.f);  // whatever the last process left
            Utility::applyFirstRunDefaults();
            Utility::setShouldPlaySounds(sounds);
            quitAndReload();
            launch(480, 320);
            tw::Director::getInstance()->mainLoopStep();  // the menu enters and starts the theme
            const float expected = sounds ? 1.f : 0.f;
            EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << what;
            EXPECT_EQ(expected, audio.getBackgroundMusicVolume()) << what;
            if (!audio.isSilent()) {  // the device's own volume (mixed with the limiter's headroom)
                EXPECT_EQ(sounds ? static_cast<int>(MIX_MAX_VOLUME * audio.mixHeadroom()) : 0, Mix_VolumeMusic(-1))
                    << what << " at headroom " << audio.mixHeadroom();
            }
        }
    }
    audio.useSilentBackend();
}

// The first scene stands where the menu will be: the run it starts plays no power-up below
// level 1, and levels the player already bought stay.
TEST_F(AppDelegateTest, LaunchLiftsUnsetUpgradeLevelsToOneAndKeepsBoughtOnes) {
    // Stored before the launch, so the launch meets one power at level 4 among powers that have no
    // level yet.
    Utility::setBarsInUpgrades(kPowerTypeBubbleShield, 4);
    launch(1024, 768);
    quitAndReload();  // the levels were flushed, not only held in memory
    for (int power = 0; power < kPowerTypeCount; ++power) {
        const int expected = power == kPowerTypeBubbleShield ? 4 : 1;
        EXPECT_EQ(expected, Utility::getBarsInUpgrades(static_cast<PowerType>(power)))
            << "power " << power;
    }
}

TEST_F(AppDelegateTest, LaunchPreloadsTheThemeThenEveryEffectInOrder) {
    launch(480, 320);
    Names expected = {"preloadBackgroundMusic"};
    // One theme and 18 effects make the 19 names that preloadedSounds() must hold.
    expected.insert(expected.end(), 18, "preloadEffect");
    Names preloads = audioActions();
    // Taking the smaller size only ever shortens the list: 25 calls are cut to 19, while 10 calls
    // stay 10 and fail the comparison without empty names being added.
    preloads.resize(std::min(preloads.size(), expected.size()));  // the first scene plays after
    EXPECT_EQ(expected, preloads);
    const auto& calls = tw::AudioEngine::getInstance().calls();
    const Names& sounds = AppDelegate::preloadedSounds();
    ASSERT_EQ(19u, sounds.size());
    EXPECT_EQ("gameTheme.mp3", sounds.front());
    EXPECT_EQ("counter.caf", sounds.back());
    for (size_t i = 0; i < calls.size() && i < sounds.size(); ++i)
        EXPECT_EQ(sounds[i], calls[i].file) << "preload " << i;
}

TEST_F(AppDelegateTest, BackgroundFreezesAndMarksARunForPausing) {
    launch(1024, 768);
    tw::Director* director = tw::Director::getInstance();

    EXPECT_FALSE(Utility::isGameScene) << "the first scene is the main menu, not a run";
    app_->applicationDidEnterBackground();
    EXPECT_FALSE(Utility::isPauseScene) << "no normal run has started yet";
    app_->applicationWillEnterForeground();

    // Setting the flag by hand stands in for a run. The main menu remains the running scene, so no
    // run is there to clear isPauseScene before it is checked.
    Utility::isGameScene = true;
    Utility::setTotalCoins(321);
    // Drops the preloads and the first trip to the background, so the exact list below holds only
    // the calls of this one.
    tw::AudioEngine::getInstance().clearCalls();
    app_->applicationDidEnterBackground();
    EXPECT_TRUE(Utility::isPauseScene);
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ((Names{"pauseBackgroundMusic", "pauseAllEffects"}), audioActions());
    EXPECT_EQ(321, tw::SettingsStore(folder_).getInt("totalCoins"))
        << "values set before the background must be on disk";

    // Cleared so that the line found below can come only from this return to the foreground, not
    // from the earlier one.
    tw::Log::clearRecent();
    tw::AudioEngine::getInstance().clearCalls();
    app_->applicationWillEnterForeground();
    EXPECT_NE(std::string::npos, tw::Log::recentLines().find("applicationWillEnterForeground"));
    EXPECT_TRUE(director->isAnimating());
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(Utility::isPauseScene) << "the run clears the flag when it opens its pause screen";
    // A run on screen has stored "music" off: the theme is not started.
    EXPECT_EQ((Names{"resumeBackgroundMusic", "resumeAllEffects"}), audioActions());

    // In the menus "music" is on: coming back starts the theme if it is not playing.
    Utility::setShouldPlayBackgroundMusic(true);
    // The theme must be silent here, or the return would have no reason to start it. The calls are
    // cleared after the background step, so the list shows the foreground alone, with the start
    // between the two resumes.
    tw::AudioEngine::getInstance().stopBackgroundMusic();
    app_->applicationDidEnterBackground();
    tw::AudioEngine::getInstance().clearCalls();
    app_->applicationWillEnterForeground();
    EXPECT_EQ((Names{"resumeBackgroundMusic", "playBackgroundMusic", "resumeAllEffects"}),
              audioActions());
    // These flags are process-wide and SetUp clears them only for this fixture, so they are put
    // back for whatever test runs next.
    Utility::isGameScene = false;
    Utility::isPauseScene = false;
}
