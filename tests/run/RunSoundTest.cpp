// The run's own sounds. On the silent backend: the thrust and paddle are paused at a death, a
// paused paddle is stopped when the next one replaces it, and the run's tear-down stops both.
// Then a long session of runs through the real mixer on SDL's dummy driver: taps every 1.5 s,
// deaths, new runs and trips to the background. The mixer channels in use must stay bounded by what is
// audible, the engine must never allocate more channels, no effect request may fail, and coming
// back from the background must resume only what was playing when the game left.
//
// The session is time-compressed: frames run kSpeedUp times faster than play, and every fixture
// sound is kSpeedUp times shorter than the game's, so the engine's bookkeeping sees the same
// sequence as in play (the thrust outlives a short run, a paddle is replaced as it ends) in a
// few seconds. Frames are paced so a fast machine cannot compress further. Skips where no audio
// device opens.
#include <SDL.h>  // SDL_setenv

#include <algorithm>  // std::max
#include <chrono>     // steady_clock
#include <string>     // std::string
#include <thread>     // sleep_until, sleep_for
#include <vector>     // std::vector

#include "engine/audio/AudioEngine.h"        // tw::AudioEngine
#include "engine/core/BackKeyDispatcher.h"   // tw::BackKeyDispatcher::dispatchBackKey
#include "engine/core/Director.h"            // tw::Director
#include "engine/core/Log.h"                 // tw::Log
#include "engine/io/FileUtils.h"             // tw::FileUtils::addSearchPath
#include "overlays/PauseLayer.h"             // PauseLayer::openOver
#include "profile/Utility.h"                 // Utility
#include "run/objects/Character.h"                   // Character::frozen
#include "run/loop/GameLayer.h"                   // GameLayer
#include "run/loop/GameScene.h"                   // GameScene
#include "shell/AppDelegate.h"               // AppDelegate background and foreground
#include "tests/engine/audio/CafTestFiles.h" // tw_test::writeCaf, toneSamples
#include "tests/engine/io/TempDir.h"         // tw_test::TempDir
#include "tests/run/RunFixture.h"            // RunTest

namespace {

constexpr int kSpeedUp = 100;         // play seconds per wall second
constexpr int kRate = 44100;          // fixture sample rate
constexpr int kFramesPerSecond = 60;  // of play

/// A fixture sound as long as `playSeconds` of play, compressed kSpeedUp times.
std::vector<int16_t> compressed(double playSeconds) {
    return tw_test::toneSamples(std::max(64, static_cast<int>(playSeconds * kRate / kSpeedUp)));
}

/// Length in play of each effect the game plays (close to the generated resources).
double playLengthOf(const std::string& file) {
    if (file == "backPackThrust.mp3") return 45.0;
    if (file == "backPaddle.mp3") return 3.0;
    if (file == "dieCharacter.mp3" || file == "fireworks.mp3" || file == "continue.mp3") return 1.5;
    return 0.4;
}

class SoundSessionTest : public RunTest {
protected:
    void SetUp() override {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        audio().useMixerBackend();
        // Every sound the game preloads, as CAF data under the game's names (the engine tells
        // a CAF by its bytes).
        for (const std::string& file : AppDelegate::preloadedSounds())
            ASSERT_TRUE(tw_test::writeCaf(sounds.file(file), SF_FORMAT_PCM_16, 2, kRate,
                                          compressed(playLengthOf(file))));
    }
    void TearDown() override {
        RunTest::TearDown();
        audio().useSilentBackend();
    }
    static tw::AudioEngine& audio() { return tw::AudioEngine::getInstance(); }

    /// Starts a normal run with sounds on and the fixture sounds found first.
    void startSoundRun() {
        startRun();
        tw::FileUtils::getInstance().addSearchPath(sounds.path());
        Utility::setShouldPlaySounds(true);
        newRun();
    }
    void newRun() { tw::Director::getInstance()->replaceScene(GameScene::create(kSceneTypeNormal)); step(); }

    /// One frame, no sooner than its time in the compressed session.
    void pacedStep() {
        ++frame_;
        std::this_thread::sleep_until(start_ + std::chrono::microseconds(frame_ * 1000000LL / (kFramesPerSecond * kSpeedUp)));
        step();
    }
    void resetPace() { start_ = std::chrono::steady_clock::now(); frame_ = 0; }

    tw_test::TempDir sounds;
    std::chrono::steady_clock::time_point start_;
    long long frame_ = 0;
};

/// Silent backend: the engine's record of each id, the same on every machine.
class RunSoundTest : public RunTest {
protected:
    void SetUp() override {
        audio().useSilentBackend();
        startRun();
        tw::FileUtils::getInstance().addSearchPath(sounds.path());
        for (const char* file : {"backPackThrust.mp3", "backPaddle.mp3", "dieCharacter.mp3"})
            sounds.write(file, "the silent backend only looks for the file");
        Utility::setShouldPlaySounds(true);
        tw::Director::getInstance()->replaceScene(GameScene::create(kSceneTypeNormal));
        step();
    }
    void TearDown() override { RunTest::TearDown(); }
    static tw::AudioEngine& audio() { return tw::AudioEngine::getInstance(); }
    static bool held(int id) { return audio().isEffectPlaying(id) || audio().isEffectPaused(id); }
    tw_test::TempDir sounds;
};

TEST_F(RunSoundTest, APausedPaddleIsStoppedWhenTheNextReplacesIt) {
    RunProbe run = probe();
    const int thrust = run.thrustSoundId();
    const int firstPaddle = run.paddleSoundId();
    ASSERT_GT(thrust, 0);
    ASSERT_GT(firstPaddle, 0);
    press();
    step(10);
    release();  // pauses both
    step(3 * 60);
    EXPECT_NE(run.paddleSoundId(), firstPaddle) << "the paddle restarts every 3 s";
    EXPECT_FALSE(held(firstPaddle)) << "the paused paddle it replaced is stopped";
    EXPECT_TRUE(audio().isEffectPaused(thrust)) << "the thrust stays paused for the next touch";
}

TEST_F(RunSoundTest, ADeathPausesTheThrustAndTheTearDownStopsIt) {
    RunProbe run = probe();
    const int thrust = run.thrustSoundId();
    const int paddle = run.paddleSoundId();
    press();  // held through the death: the frozen layer no longer pauses them every frame
    step(10);
    ASSERT_TRUE(audio().isEffectPlaying(thrust) && audio().isEffectPlaying(paddle));
    run.kill();
    step(30);
    EXPECT_TRUE(audio().isEffectPaused(thrust)) << "a death pauses the thrust";
    EXPECT_TRUE(audio().isEffectPaused(paddle));

    tw::Director::getInstance()->replaceScene(tw::Scene::create());  // the run leaves the stage
    step();
    EXPECT_FALSE(held(thrust)) << "the run's tear-down stops its thrust";
    EXPECT_FALSE(held(paddle));
}

TEST_F(SoundSessionTest, ChannelsStayBoundedOverManyRunsTapsAndBackgroundTrips) {
    startSoundRun();
    if (audio().isSilent()) GTEST_SKIP() << "no audio device here: " << tw::Log::recentLines();
    const int channels = audio().allocatedChannels();
    ASSERT_GT(channels, 0);

    AppDelegate app;  // only its background and foreground handlers are used
    const int sessionFrames = 6 * 60 * kFramesPerSecond;  // six minutes of play
    const int runFrames = 25 * kFramesPerSecond;          // a death 25 s into each run
    RunProbe run = probe();
    int runStart = 0, runs = 1, trips = 0, mostInUse = 0, mostPlaying = 0;
    resetPace();
    for (int f = 0; f < sessionFrames; ++f) {
        const int inRun = f - runStart;
        if (inRun % 90 == 10) press();     // a tap every 1.5 s, held 0.3 s
        if (inRun % 90 == 28) release();
        if (inRun == runFrames && run.character() && !run.characterFrozen()) run.kill();
        pacedStep();
        if (probe() != run || (run.ended() && f - runStart > runFrames + 4 * kFramesPerSecond)) {
            // The run ended: the game started the next one itself, or it waits on an end screen
            // and the player starts a new run from there.
            if (probe() == run) newRun();
            run = probe();
            ASSERT_TRUE(run);
            runStart = f + 1;
            ++runs;
        }
        mostInUse = std::max(mostInUse, audio().channelsInUse());
        mostPlaying = std::max(mostPlaying, audio().effectsPlaying());
        if (f % (40 * kFramesPerSecond) == 20 * kFramesPerSecond) {  // to the background and back
            const int playing = audio().effectsPlaying();
            const int held = audio().channelsInUse();
            app.applicationDidEnterBackground();
            EXPECT_EQ(audio().effectsPlaying(), 0) << "the background silences every effect";
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            app.applicationWillEnterForeground();
            EXPECT_LE(audio().effectsPlaying(), playing) << "back from the background at frame " << f;
            EXPECT_LE(audio().channelsInUse(), held);
            ++trips;
            resetPace();
        }
    }
    EXPECT_GE(runs, 8);
    EXPECT_GE(trips, 8);
    // In play at most the run's thrust, two paddles and a few short effects sound at once; the
    // compression and the dummy driver's 23-ms buffers add a little.
    EXPECT_LE(mostInUse, 8) << "channels held at once (playing or paused), " << runs << " runs";
    EXPECT_EQ(audio().allocatedChannels(), channels) << "the engine needed more channels";
    EXPECT_EQ(audio().refusedPlays(), 0) << tw::Log::recentLines();

    // At the end of the session every effect still plays.
    for (const std::string& file : AppDelegate::preloadedSounds()) {
        if (file == AppDelegate::preloadedSounds().front()) continue;  // the theme is music
        EXPECT_NE(0u, audio().playEffect(file)) << file;
    }
    RecordProperty("mostChannelsInUse", mostInUse);
    RecordProperty("mostEffectsPlaying", mostPlaying);
}

}  // namespace

TEST_F(RunSoundTest, ThePauseScreenSilencesAHeldThrustAndResumingBringsItBack) {
    RunProbe run = probe();
    const int thrust = run.thrustSoundId();
    press();  // held into the pause (the pause key on a desktop)
    step(10);
    ASSERT_TRUE(audio().isEffectPlaying(thrust));
    ASSERT_NE(nullptr, PauseLayer::openOver(run.layer(), run.layer()->getParent(), 20));
    step(30);
    EXPECT_TRUE(audio().isEffectPaused(thrust)) << "no roar under the pause screen";
    tw::Director::getInstance()->getBackKeyDispatcher()->dispatchBackKey();  // resume
    step();
    EXPECT_TRUE(audio().isEffectPlaying(thrust)) << "the held touch climbs on with its sound";
    release();
}
