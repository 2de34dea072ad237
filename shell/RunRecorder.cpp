// RunRecorder: the recording of normal runs.
#include "shell/RunRecorder.h"

#include "engine/backend/RoutedInput.h"  // tw::RoutedInput::setTap
#include "engine/core/Director.h"        // frames, running scene, end-of-frame hook
#include "engine/core/Log.h"             // tw::logLine, logInfo, Log::noteOutputFailure
#include "engine/core/OutputFile.h"      // tw::writeOutputFile
#include "engine/io/AtomicFile.h"        // tw::writeFileAtomically
#include "engine/io/FileRead.h"          // tw::readRegularFile
#include "engine/io/FileUtils.h"         // tw::FileUtils::getWritablePath
#include "engine/io/SettingsStore.h"     // read-only, scratch
#include "run/daily/DailyBest.h"               // run::DailyBest::offer
#include "run/loop/GameScene.h"               // GameScene::getGameLayer
#include "run/loop/RunControl.h"              // RunControl: the score, the run's clock, the character
#include "shell/DailyGhostChoice.h"      // chooseDailyGhost
#include "shell/RulesIdentity.h"         // rulesIdentity
#include "shell/RunStart.h"              // captureRunStart

namespace {
/// Room for the inputs of a long run made once, so a frame with input allocates nothing.
constexpr size_t kReservedInputs = 2048;
/// Room for the track of a ten-minute run, likewise.
constexpr size_t kReservedTrack = 10u * 60u * 60u;

/// Adds the points of the frames of the run's loop since the last one noted: where the
/// character is in the cave now. A death noted after its last point marks that point.
void noteFlight(const RunControl& control, run::Track& track) {
    const int loopFrames = control.state().loopFrames;
    const RunControl::CharacterPlace character = control.character();
    if (static_cast<size_t>(loopFrames) <= track.size()) {
        if (!character.alive && !track.empty()) track.back().alive = false;
        return;
    }
    run::TrackPoint point;
    if (character.present) {
        point.x = static_cast<float>(control.state().scrolled + character.at.x);
        point.y = character.at.y;
    } else if (!track.empty()) {
        point = track.back();
    }
    point.alive = character.alive;
    while (track.size() < static_cast<size_t>(loopFrames) && track.size() < run::kMaxTrackPoints)
        track.push_back(point);
}
}  // namespace

RunRecorder& RunRecorder::instance() {
    static RunRecorder recorder;
    return recorder;
}

void RunRecorder::install(const std::string& gameVersion, const std::string& recordPath) {
    gameVersion_ = gameVersion;
    recordPath_ = recordPath;
    tw::RoutedInput::setTap([this](const tw::RoutedInput& input) {
        if (!recording_) return;
        const uint64_t frame = tw::Director::getInstance()->getTotalFrames() - current_.startedAfter;
        current_.inputs.push_back({frame, input});
    });
    if (!endOfFrameHook_) endOfFrameHook_ = tw::Director::getInstance()->addEndOfFrameHook([this] { afterFrame(); });
}

void RunRecorder::uninstall() {
    tw::RoutedInput::setTap(nullptr);
    if (endOfFrameHook_) tw::Director::getInstance()->removeEndOfFrameHook(endOfFrameHook_);
    endOfFrameHook_ = 0;
    recording_ = false;
    scene_ = nullptr;
}

void RunRecorder::runStarting() {
    finish();  // "play again": the run before ends here
    current_ = RunRecording();
    current_.inputs.reserve(kReservedInputs);
    current_.track.reserve(kReservedTrack);
    current_.rules = rulesIdentity(gameVersion_);
    captureRunStart(&current_);
    current_.ghost = chooseDailyGhost(current_);  // kept with the run, so that it replays with it
    recording_ = true;
    seenOnStage_ = false;
    scene_ = nullptr;
}

void RunRecorder::runBuilt(tw::Scene* scene) {
    scene_ = scene;
    if (!scene) recording_ = false;
}

// The run lasts while its scene is the running one after a frame's update.
void RunRecorder::afterFrame() {
    if (!recording_ || !scene_) return;
    tw::Director* director = tw::Director::getInstance();
    if (director->getRunningScene() == scene_) {
        seenOnStage_ = true;
        current_.frames = director->getTotalFrames() - current_.startedAfter;
        if (auto* scene = dynamic_cast<GameScene*>(scene_))  // alive: it is the running scene
            if (GameLayer* layer = scene->getGameLayer()) {
                const RunControl control(layer);
                current_.score = control.state().score;
                noteFlight(control, current_.track);
            }
    } else if (seenOnStage_) {
        finish();
    }
}

bool RunRecorder::finish() {
    if (!recording_) return true;
    recording_ = false;
    scene_ = nullptr;
    // Input after the run's last frame (the tap that left it) belongs to no frame of it.
    while (!current_.inputs.empty() && current_.inputs.back().frame >= current_.frames) current_.inputs.pop_back();
    last_ = std::move(current_);
    current_ = RunRecording();
    ++finished_;
    const std::string text = last_.toText();
    keepIfBest(last_, text);
    if (!last_.daily.empty()) keepIfDailyBest(last_.daily, last_, text);
    if (recordPath_.empty()) return true;
    const std::string path = numberedPath(recordPath_, finished_);
    std::string reason;
    if (!tw::writeOutputFile(path, text.data(), text.size(), &reason)) {
        tw::Log::noteOutputFailure();
        tw::logLine("REPLAY: cannot write the recording %s (%s)", path.c_str(), reason.c_str());
        return false;
    }
    tw::logInfo("REPLAY: recorded a run of %llu frames and %zu inputs in %s (%zu bytes)",
                static_cast<unsigned long long>(last_.frames), last_.inputs.size(), path.c_str(), text.size());
    return true;
}

std::string RunRecorder::bestRunFile(int character) { return "bestRun_" + std::to_string(character) + ".twr"; }

void RunRecorder::keepIfBest(const RunRecording& run, const std::string& text) {
    const tw::SettingsStore& store = tw::SettingsStore::getInstance();
    if (store.isReadOnly() || store.inScratch() || run.frames == 0) return;
    const std::string path = tw::FileUtils::getInstance().getWritablePath() + bestRunFile(run.character);
    std::string kept, error;
    RunRecording best;
    // A kept file that cannot be read back (damaged, an older format) is no best to keep.
    if (tw::readRegularFile(path, RunRecording::kReadCap, &kept, nullptr) == tw::ReadStatus::Ok &&
        RunRecording::fromText(kept, &best, &error) && best.score >= run.score)
        return;
    if (!tw::writeFileAtomically(path, text, &error)) {
        tw::logLine("REPLAY: cannot keep the best run in %s (%s)", path.c_str(), error.c_str());
        return;
    }
    tw::logInfo("REPLAY: the best run of character %d (%d points) is kept in %s", run.character, run.score,
                path.c_str());
}

void RunRecorder::keepIfDailyBest(const std::string& day, const RunRecording& run, const std::string& text) {
    const tw::SettingsStore& store = tw::SettingsStore::getInstance();
    if (store.isReadOnly() || store.inScratch() || run.frames == 0) return;
    const std::string folder = tw::FileUtils::getInstance().getWritablePath();
    if (!run::DailyBest::offer(folder, day, run.score)) return;
    std::string error;
    const std::string path = folder + run::DailyBest::kReplayFileName;
    if (!tw::writeFileAtomically(path, text, &error))
        tw::logLine("REPLAY: cannot keep the daily best run in %s (%s)", path.c_str(), error.c_str());
}

std::string RunRecorder::numberedPath(const std::string& path, int index) {
    if (index <= 1) return path;
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1);
    const std::string suffix = "-" + std::to_string(index);
    return hasExtension ? path.substr(0, dot) + suffix + path.substr(dot) : path + suffix;
}
