// ReplayWatch: a run kept as a replay in the profile folder (the best run of a character, the
// day's best daily run) played again inside the running game, from the scores screen and back
// to it. The watched run is the recorded one exactly: before it is built, everything a run
// depends on that the process holds (the random generators, the tag counters, the character,
// the profile, the thrust mode and letterbox, the autopilot switch, the daily mode) is set as
// the recording says, and the recorded input is fed before the same frames as when it was
// played. Everything the watch changes is put back once the run has left the stage: the profile
// and the desktop settings were scratch copies, messages to the platform side were held back,
// the player's own input only ends the watch and never reaches the run. Main thread only.
#pragma once

#include <cstdint>     // uint64_t
#include <functional>  // std::function
#include <string>      // std::string

#include "game/GameTypes.h"           // CharacterType
#include "game/SceneFlow.h"           // KeptRun
#include "shell/RecordedInputFeed.h"  // RecordedInputFeed
#include "shell/RunRecording.h"       // RunRecording
#include "shell/RunStart.h"           // RunCounters

namespace tw {
class Scene;
}

class ReplayWatch {
public:
    static ReplayWatch& instance();

    /// The game's version, which names its rules in a recording (set once at start-up).
    void setGameVersion(const std::string& version) { gameVersion_ = version; }

    /// The file of `which` in the profile folder (the selected character's, for CharacterBest).
    static std::string keptFile(KeptRun which);
    /// Reads the kept file of `which` and checks that it can be watched here: whole, recorded
    /// under this game's rules on this device class and, for the daily best, the run of the best
    /// score kept for today. A file that is there but refused is said in one "REPLAY:" line.
    /// Fills `out` (may be null) with the recording.
    bool check(KeptRun which, RunRecording* out = nullptr) const;

    /// Makes the watched run's scene (the flow's: the HUD, the objectives and the ReplayCover
    /// attached, as to a played run), or null.
    using RunBuilder = std::function<tw::Scene*()>;
    /// Shows the scores screen again (on the page the watch was started from).
    using Return = std::function<void()>;
    /// Starts watching `which`: checks it, puts the recorded start back over scratch copies of
    /// the profile and the desktop settings, builds the run with `build` and makes it the next
    /// scene; `back` is called once when the watch ends. False (nothing changed) when it cannot
    /// be watched or built.
    bool start(KeptRun which, const RunBuilder& build, Return back);
    bool watching() const { return watching_; }
    /// The recording being watched (valid from the build of its run on).
    const RunRecording& recording() const { return recording_; }

private:
    ReplayWatch() = default;

    /// What the watch changes in the process, as it was before.
    struct ProcessState {
        RunCounters counters;
        CharacterType character = kCharacterTypeNormanBlue;
        bool autopilot = false;
        bool daily = false;
        std::string day;
        int sceneType = 0;
        int distance = 0, wallSmashed = 0, squeezes = 0;
        bool isGameScene = false, isPauseScene = false;
    };
    static ProcessState captureProcess();
    static void restoreProcess(const ProcessState& state);

    void afterFrame();
    /// Shows the scores screen (built on the player's own profile) once.
    void returnToScores(const char* why);
    /// Undoes what start() did, in reverse order.
    void end();

    std::string gameVersion_;
    RunRecording recording_;
    RecordedInputFeed feed_;
    ProcessState saved_;
    Return back_;
    bool watching_ = false;
    bool returning_ = false;   ///< the scores screen is on its way
    bool seenOnStage_ = false;
    uint64_t pressesAtStart_ = 0;
    int endOfFrameHook_ = 0;  ///< added at the first watch, kept
    tw::Scene* scene_ = nullptr;  ///< compared with the running scene only, never used
};
