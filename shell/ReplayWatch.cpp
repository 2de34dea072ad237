// ReplayWatch: a kept run watched inside the game.
#include "shell/ReplayWatch.h"

#include <system_error>  // std::error_code
#include <filesystem>    // std::filesystem::exists
#include <utility>       // std::move

#include "engine/backend/RoutedInput.h"    // tw::RoutedInput: the feed, the player's input held off
#include "engine/bridge/NativeBridge.h"    // tw::NativeBridge::holdMessages
#include "engine/core/Director.h"          // frames, running scene, end-of-frame hook
#include "engine/core/InputActivity.h"     // tw::InputActivity::presses
#include "engine/core/Log.h"               // tw::logLine, logInfo
#include "engine/io/DesktopSettings.h"     // tw::DesktopPreferences (scratch)
#include "engine/io/FileUtils.h"           // tw::FileUtils::getWritablePath
#include "profile/ProfileStore.h"          // ProfileStore::beginScratch
#include "profile/Utility.h"               // character, statics, volume
#include "run/autopilot/Autopilot.h"       // run::Autopilot::setFlyEveryRun
#include "run/daily/DailyBest.h"           // run::DailyBest::bestOf
#include "run/daily/DailyCave.h"           // run::DailyCave: the daily mode and its day
#include "shell/ReplayFile.h"              // readReplayFile, recordedUnderRules
#include "shell/RulesIdentity.h"           // rulesIdentity
#include "shell/RunRecorder.h"             // the kept files' names
#include "shell/RunStart.h"                // restoreRunStart, the run counters

ReplayWatch& ReplayWatch::instance() {
    static ReplayWatch watch;
    return watch;
}

std::string ReplayWatch::keptFile(KeptRun which) {
    const std::string folder = tw::FileUtils::getInstance().getWritablePath();
    if (which == KeptRun::DailyBest) return folder + run::DailyBest::kReplayFileName;
    return folder + RunRecorder::bestRunFile(static_cast<int>(Utility::getCharactorType()));
}

bool ReplayWatch::check(KeptRun which, RunRecording* out) const {
    const std::string path = keptFile(which);
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) return false;  // none kept yet
    RunRecording recording;
    std::string why;
    bool playable = readReplayFile(path, &recording, &why);
    if (playable && recording.hdClass != Utility::isIPad()) {
        why = "refused " + path + ": it was recorded on the " + (recording.hdClass ? "HD" : "small") +
              " class; this game plays the other";
        playable = false;
    }
    // The rules hash the tables of the class in use, which is the recorded one here.
    playable = playable && recordedUnderRules(recording, path, rulesIdentity(gameVersion_), &why);
    if (!playable) {
        tw::logLine("REPLAY: %s; it is not offered to watch", why.c_str());
        return false;
    }
    // The kept daily run is the latest day's best: today's only while it is of today (a file of
    // the first format names no day) and holds today's kept score.
    const std::string today = run::DailyCave::today();
    if (which == KeptRun::DailyBest &&
        ((!recording.daily.empty() && recording.daily != today) ||
         recording.score != run::DailyBest::bestOf(tw::FileUtils::getInstance().getWritablePath(), today)))
        return false;
    if (out) *out = std::move(recording);
    return true;
}

ReplayWatch::ProcessState ReplayWatch::captureProcess() {
    ProcessState s;
    s.counters = captureRunCounters();
    s.character = Utility::getCharactorType();
    s.autopilot = run::Autopilot::fliesEveryRun();
    s.daily = run::DailyCave::active();
    s.day = run::DailyCave::day();
    s.sceneType = static_cast<int>(Utility::getSceneType());
    s.distance = Utility::getTotalDistance();
    s.wallSmashed = Utility::getTotalWallSmashed();
    s.squeezes = Utility::squeezes;
    s.isGameScene = Utility::isGameScene;
    s.isPauseScene = Utility::isPauseScene;
    return s;
}

void ReplayWatch::restoreProcess(const ProcessState& s) {
    restoreRunCounters(s.counters);
    Utility::setCharactorType(s.character);
    run::Autopilot::setFlyEveryRun(s.autopilot);
    if (s.daily) run::DailyCave::beginFor(s.day);
    else run::DailyCave::end();
    Utility::setSceneType(static_cast<SceneType>(s.sceneType));
    Utility::setTotalDistance(s.distance);
    Utility::setTotalWallSmashed(s.wallSmashed);
    Utility::squeezes = s.squeezes;
    Utility::isGameScene = s.isGameScene;
    Utility::isPauseScene = s.isPauseScene;
}

bool ReplayWatch::start(KeptRun which, const RunBuilder& build, Return back) {
    if (watching_) return false;
    RunRecording recording;
    if (!check(which, &recording)) return false;
    recording_ = std::move(recording);
    back_ = std::move(back);
    saved_ = captureProcess();
    watching_ = true;
    returning_ = seenOnStage_ = false;
    tw::Director* director = tw::Director::getInstance();

    // The run plays on copies of the profile and the desktop settings; nothing reaches the
    // platform side, and the player's input only ends the watch.
    ProfileStore::beginScratch();
    tw::DesktopPreferences& preferences = tw::DesktopPreferences::getInstance();
    preferences.beginScratch();
    const tw::ThrustMode thrust = recording_.thrustToggles ? tw::ThrustMode::Toggle : tw::ThrustMode::Hold;
    const bool letterboxed = director->getScalePolicy() == tw::ScalePolicy::Letterbox;
    if (preferences.get().thrustMode != thrust || letterboxed != recording_.letterbox)
        preferences.change([this, thrust](tw::DesktopSettings& s) {
            s.thrustMode = thrust;
            s.letterbox = recording_.letterbox;
        });
    tw::NativeBridge::getInstance().holdMessages(true);
    tw::RoutedInput::holdLiveInput(true);
    tw::RoutedInput::setFeed([this] { feed_.deliverDue(); });
    // Kept for the process: a hook never removes itself while the director calls it.
    if (!endOfFrameHook_) endOfFrameHook_ = director->addEndOfFrameHook([this] { afterFrame(); });
    pressesAtStart_ = tw::InputActivity::presses();

    // The run's start as it was recorded (a daily run's day with it).
    run::Autopilot::setFlyEveryRun(recording_.autopilot);
    restoreRunStart(recording_);
    feed_.start(&recording_);
    tw::Scene* scene = build ? build() : nullptr;
    if (!scene) {
        tw::logLine("REPLAY: the run of %s could not be built; the scores screen stays", keptFile(which).c_str());
        end();
        return false;
    }
    scene_ = scene;
    director->replaceScene(scene);
    tw::logInfo("REPLAY: watching %s (%llu frames, %d points)", keptFile(which).c_str(),
                static_cast<unsigned long long>(recording_.frames), recording_.score);
    return true;
}

// After every frame while watching: a press of the player's or the run's last frame ends it;
// once the run's scene has left the stage (its teardown done, whatever the order in which its
// children left), everything is put back.
void ReplayWatch::afterFrame() {
    if (!watching_) return;
    if (tw::Director::getInstance()->getRunningScene() != scene_) {
        if (!seenOnStage_) return;  // not on the stage yet
        if (!returning_)
            tw::logLine("REPLAY: the watched run left the stage after %llu of its %llu frames; this game does not "
                        "play it as it was recorded", static_cast<unsigned long long>(feed_.runFrame() - 1),
                        static_cast<unsigned long long>(recording_.frames));
        end();
        return;
    }
    seenOnStage_ = true;
    if (returning_) return;
    if (tw::InputActivity::presses() != pressesAtStart_) returnToScores("a press of the player's");
    else if (feed_.runFrame() >= recording_.frames) returnToScores("the run's end");
}

void ReplayWatch::returnToScores(const char* why) {
    returning_ = true;
    feed_.stop();
    tw::logInfo("REPLAY: the watch ends at %s, after %llu frames", why,
                static_cast<unsigned long long>(feed_.runFrame()));
    // The scores screen is built on the player's own profile (showing the selected
    // character's best). The run's teardown, when its scene leaves at the start of the next
    // frame, still writes (its game-over screen enters its result in the table as it goes):
    // into a scratch copy, dropped once it has left.
    ProfileStore::endScratch();
    Utility::setCharactorType(saved_.character);
    if (back_) back_();
    ProfileStore::beginScratch();
}

void ReplayWatch::end() {
    watching_ = false;
    feed_.stop();
    scene_ = nullptr;
    back_ = nullptr;
    tw::RoutedInput::setFeed(nullptr);
    tw::RoutedInput::holdLiveInput(false);
    tw::NativeBridge::getInstance().holdMessages(false);
    if (ProfileStore::inScratch()) ProfileStore::endScratch();
    tw::DesktopPreferences::getInstance().endScratch();
    restoreProcess(saved_);
    Utility::changeVolume(Utility::shouldPlaySounds() ? 1.f : 0.f);  // the player's sound switch
    // A run left from its pause screen leaves the director paused.
    tw::Director::getInstance()->resume();
}
