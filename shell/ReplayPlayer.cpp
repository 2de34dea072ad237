// ReplayPlayer: the recorded run played again.
#include "shell/ReplayPlayer.h"

#include "engine/backend/RoutedInput.h"  // tw::RoutedInput
#include "engine/core/Director.h"        // frames, running scene, end
#include "engine/core/Log.h"             // tw::logLine, logInfo
#include "profile/ProfileStore.h"        // ProfileStore::beginScratch
#include "shell/ReplayFile.h"            // readReplayFile, recordedUnderRules
#include "shell/RunStart.h"              // restoreRunStart

ReplayPlayer& ReplayPlayer::instance() {
    static ReplayPlayer player;
    return player;
}

bool ReplayPlayer::load(const std::string& path) {
    path_ = path;
    std::string why;
    if (!readReplayFile(path, &recording_, &why)) {
        tw::logLine("REPLAY: %s", why.c_str());
        return false;
    }
    tw::logInfo("REPLAY: %s holds a run of %llu frames and %zu inputs", path.c_str(),
                static_cast<unsigned long long>(recording_.frames), recording_.inputs.size());
    return true;
}

bool ReplayPlayer::sameRules(const std::string& rules) const {
    std::string why;
    if (recordedUnderRules(recording_, path_, rules, &why)) return true;
    tw::logLine("REPLAY: %s", why.c_str());
    return false;
}

void ReplayPlayer::install() {
    tw::RoutedInput::holdLiveInput(true);
    tw::RoutedInput::setFeed([this] { feed_.deliverDue(); });
    // An id of 0 means no hook is registered, so calling install() twice still leaves a single
    // afterFrame() per frame.
    if (!endOfFrameHook_) endOfFrameHook_ = tw::Director::getInstance()->addEndOfFrameHook([this] { afterFrame(); });
}

void ReplayPlayer::uninstall() {
    tw::RoutedInput::holdLiveInput(false);
    tw::RoutedInput::setFeed(nullptr);
    if (endOfFrameHook_) tw::Director::getInstance()->removeEndOfFrameHook(endOfFrameHook_);
    endOfFrameHook_ = 0;
    started_ = false;
    feed_.stop();
    scene_ = nullptr;
}

void ReplayPlayer::runStarting() {
    if (started_) return;  // only the first run is the replayed one
    started_ = true;
    // Whatever the run writes stays in memory (the folder is a scratch one besides).
    if (!ProfileStore::inScratch()) ProfileStore::beginScratch();
    // The recorded start goes in before the feed starts counting, so frame 0 of the feed is the
    // restored state.
    restoreRunStart(recording_);
    feed_.start(&recording_);
}

// Storing the scene closes the window opened by runStarting(): runGhost() gives the recorded ghost
// only between the two calls, and later runs return at the first test.
void ReplayPlayer::runBuilt(tw::Scene* scene) {
    if (scene_ || !started_) return;
    scene_ = scene;
    if (scene) return;
    failed_ = true;
    tw::logLine("REPLAY: the run of %s could not be built", path_.c_str());
    tw::Director::getInstance()->end();
}

// Waits for the replayed scene to take the stage, then ends the program either at the recorded
// length or when another scene has replaced it.
void ReplayPlayer::afterFrame() {
    if (!scene_) return;
    tw::Director* director = tw::Director::getInstance();
    const uint64_t frame = feed_.runFrame();
    if (director->getRunningScene() == scene_) {
        seenOnStage_ = true;
        // With 600 recorded frames, the program is told to end once the feed has counted 600
        // updates.
        if (frame >= recording_.frames) director->end();
        return;
    }
    // Before the scene's first frame on stage another scene is still running, which must not count
    // as the run having left.
    if (!seenOnStage_) return;
    failed_ = true;
    // The update just counted already belonged to the next scene, hence the minus one: a count of
    // 121 is reported as 120 frames.
    tw::logLine("REPLAY: the run of %s left the stage after %llu of its %llu frames; this game does not play it "
                "as it was recorded", path_.c_str(), static_cast<unsigned long long>(frame - 1),
                static_cast<unsigned long long>(recording_.frames));
    // With no scene to compare, later calls return at the top, so the failure is logged once.
    scene_ = nullptr;
    director->end();
}
