// The day's best attempt as the ghost of a daily run.
#include "shell/DailyGhostChoice.h"

#include <memory>   // std::make_shared
#include <utility>  // std::move

#include "engine/core/Log.h"            // tw::logLine, logInfo
#include "engine/io/DesktopSettings.h"  // tw::DesktopPreferences (the Ghost switch)
#include "engine/io/FileRead.h"         // tw::readRegularFile
#include "engine/io/FileUtils.h"        // tw::FileUtils::getWritablePath
#include "run/daily/DailyBest.h"        // run::DailyBest::kReplayFileName

namespace {
// An empty track gives false too, so a recording without one live point is turned down as a ghost.
bool anyAlive(const run::Track& track) {
    for (const run::TrackPoint& point : track)
        if (point.alive) return true;
    return false;
}
}  // namespace

std::shared_ptr<const run::GhostRun> chooseDailyGhost(const RunRecording& run) {
    // An empty day means the run is not a daily one; leaving here also spares the file read.
    if (run.daily.empty() || !tw::DesktopPreferences::getInstance().get().ghost) return nullptr;
    const std::string path = tw::FileUtils::getInstance().getWritablePath() + run::DailyBest::kReplayFileName;
    std::string text, reason;
    const tw::ReadStatus status = tw::readRegularFile(path, RunRecording::kReadCap, &text, &reason);
    // Having no kept best is an ordinary case, so it must return before the next check, which
    // would log it as unreadable.
    if (status == tw::ReadStatus::Missing) return nullptr;
    RunRecording best;
    // The short circuit parses the text only after a good read.
    if (status != tw::ReadStatus::Ok || !RunRecording::fromText(text, &best, &reason)) {
        tw::logLine("GHOST: %s cannot be read (%s); the daily run flies without a ghost", path.c_str(), reason.c_str());
        return nullptr;
    }
    // One mismatch is enough: a best of the same day with hdClass true gives no ghost to a run
    // with hdClass false.
    if (best.daily != run.daily || best.hdClass != run.hdClass || best.rules != run.rules || !anyAlive(best.track)) {
        tw::logInfo("GHOST: %s is another day's, class's or game's best (%s); no ghost", path.c_str(),
                    best.daily.empty() ? "no daily run" : best.daily.c_str());
        return nullptr;
    }
    auto ghost = std::make_shared<run::GhostRun>();
    ghost->character = best.character;
    // The move takes the points out of best, so anyAlive has to run earlier; the log line below
    // needs only daily and score.
    ghost->track = std::move(best.track);
    tw::logInfo("GHOST: the best of %s (%d points) flies along", best.daily.c_str(), best.score);
    return ghost;
}
