// ReplayPlayer: the recorded run played again.
#include "shell/ReplayPlayer.h"

#include "engine/backend/RoutedInput.h"  // tw::RoutedInput
#include "engine/core/Director.h"        // frames, running scene, end
#include "engine/core/Log.h"             // tw::logLine, logInfo
#include "engine/io/FileRead.h"          // tw::readRegularFile
#include "profile/ProfileStore.h"        // ProfileStore::beginScratch
#include "shell/RunStart.h"              // restoreRunStart

ReplayPlayer& ReplayPlayer::instance() {
    static ReplayPlayer player;
    return player;
}

bool ReplayPlayer::load(const std::string& path) {
    path_ = path;
    std::string text, reason;
    if (tw::readRegularFile(path, RunRecording::kReadCap, &text, &reason) != tw::ReadStatus::Ok) {
        tw::logLine("REPLAY: cannot read %s: %s", path.c_str(), reason.c_str());
        return false;
    }
    std::string error;
    if (!RunRecording::fromText(text, &recording_, &error)) {
        tw::logLine("REPLAY: refused %s: %s", path.c_str(), error.c_str());
        return false;
    }
    tw::logInfo("REPLAY: %s holds a run of %llu frames and %zu inputs", path.c_str(),
                static_cast<unsigned long long>(recording_.frames), recording_.inputs.size());
    return true;
}

bool ReplayPlayer::sameRules(const std::string& rules) const {
    if (recording_.rules == rules) return true;
    tw::logLine("REPLAY: refused %s: it was recorded under other rules (%s; this game: %s)", path_.c_str(),
                recording_.rules.c_str(), rules.c_str());
    return false;
}

void ReplayPlayer::install() {
    tw::RoutedInput::holdLiveInput(true);
    tw::RoutedInput::setFeed([this] { feed(); });
    if (!endOfFrameHook_) endOfFrameHook_ = tw::Director::getInstance()->addEndOfFrameHook([this] { afterFrame(); });
}

void ReplayPlayer::uninstall() {
    tw::RoutedInput::holdLiveInput(false);
    tw::RoutedInput::setFeed(nullptr);
    if (endOfFrameHook_) tw::Director::getInstance()->removeEndOfFrameHook(endOfFrameHook_);
    endOfFrameHook_ = 0;
    started_ = false;
    scene_ = nullptr;
}

void ReplayPlayer::runStarting() {
    if (started_) return;  // only the first run is the replayed one
    started_ = true;
    // Whatever the run writes stays in memory (the folder is a scratch one besides).
    if (!ProfileStore::inScratch()) ProfileStore::beginScratch();
    restoreRunStart(recording_);
    startedAfter_ = tw::Director::getInstance()->getTotalFrames();
    next_ = 0;
}

void ReplayPlayer::runBuilt(tw::Scene* scene) {
    if (scene_ || !started_) return;
    scene_ = scene;
    if (scene) return;
    failed_ = true;
    tw::logLine("REPLAY: the run of %s could not be built", path_.c_str());
    tw::Director::getInstance()->end();
}

// Before every update: the inputs recorded before the same frame of the run.
void ReplayPlayer::feed() {
    if (!started_) return;
    const uint64_t frame = tw::Director::getInstance()->getTotalFrames() - startedAfter_;
    const std::vector<RunRecording::Input>& inputs = recording_.inputs;
    while (next_ < inputs.size() && inputs[next_].frame <= frame)
        tw::RoutedInput::deliver(inputs[next_++].input, tw::RoutedInput::Source::Replay);
}

void ReplayPlayer::afterFrame() {
    if (!scene_) return;
    tw::Director* director = tw::Director::getInstance();
    const uint64_t frame = director->getTotalFrames() - startedAfter_;
    if (director->getRunningScene() == scene_) {
        seenOnStage_ = true;
        if (frame >= recording_.frames) director->end();
        return;
    }
    if (!seenOnStage_) return;
    failed_ = true;
    tw::logLine("REPLAY: the run of %s left the stage after %llu of its %llu frames; this game does not play it "
                "as it was recorded", path_.c_str(), static_cast<unsigned long long>(frame - 1),
                static_cast<unsigned long long>(recording_.frames));
    scene_ = nullptr;
    director->end();
}
