// RunRecorder: records every normal run while it is played (not the menu's demo, not a help
// run): its start (RunStart.h) when the run is built, then every input that reaches the game
// (RoutedInput) with its run-relative frame and, after every frame of the run's loop, where the
// character is (its track), until the run's scene leaves the stage or the program ends. With a
// record path each finished run is written there: the first run of the process to the path
// itself, the n-th to the path with "-n" before its extension ("run.twr", "run-2.twr", ...).
// The best run of each character is also kept in the profile folder as
// "bestRun_<character>.twr" (saved atomically), replaced only by a run with a better score; a
// profile that is read-only or in scratch keeps none. Main thread only.
#pragma once

#include <cstdint>  // uint64_t
#include <memory>   // std::shared_ptr
#include <string>   // std::string

#include "shell/RunRecording.h"  // RunRecording

namespace tw {
class Scene;
}

class RunRecorder {
public:
    static RunRecorder& instance();

    /// Starts listening to the input router and to the end of every frame. `gameVersion` names
    /// the rules in each recording; an empty `recordPath` keeps recordings in memory only.
    void install(const std::string& gameVersion, const std::string& recordPath);
    /// Stops listening, dropping a recording under way (tests).
    void uninstall();

    /// A normal run is about to be built: its start is taken now.
    void runStarting();
    /// The run's scene (null: the run could not be built and nothing is recorded).
    void runBuilt(tw::Scene* scene);
    /// Ends the recording under way and writes it when a path was given. False when the file
    /// could not be written (one log line; the run's output counts as failed).
    bool finish();

    /// The ghost the run being recorded shows (chosen as it starts: chooseDailyGhost), or null.
    std::shared_ptr<const run::GhostRun> runGhost() const { return recording_ ? current_.ghost : nullptr; }
    /// The last finished recording (empty before the first).
    const RunRecording& last() const { return last_; }
    /// The file the `index`-th run (1 = the first) is written to.
    static std::string numberedPath(const std::string& path, int index);
    /// The name of the best run's file of `character` in the profile folder.
    static std::string bestRunFile(int character);
    /// Keeps `run` (whose file's bytes are `text`) as its character's best run in the profile
    /// folder when it scored more than the one kept, or the kept one cannot be read back;
    /// written atomically (a kill during the save leaves the old or the new file). Nothing in a
    /// read-only or scratch profile.
    static void keepIfBest(const RunRecording& run, const std::string& text);

private:
    RunRecorder() = default;
    void afterFrame();
    /// A daily run: keeps its score as the day's best when it beats the kept one, and then its
    /// replay as "dailyBest.twr".
    static void keepIfDailyBest(const std::string& day, const RunRecording& run, const std::string& text);

    std::string gameVersion_;
    std::string recordPath_;
    int endOfFrameHook_ = 0;
    bool recording_ = false;
    bool seenOnStage_ = false;
    tw::Scene* scene_ = nullptr;  ///< compared with the running scene only, never used
    RunRecording current_;
    RunRecording last_;
    int finished_ = 0;
};
