// ReplayPlayer: plays one recorded run again (--replay FILE). The program launches straight
// into the run; when the game's flow builds it, the player puts the recorded start back
// (RunStart.h) and then delivers the recorded input before the same frames as in the recording,
// through the same door the router uses (RoutedInput), while the player's own input is held
// off; a run that showed a ghost shows the same ghost again. After the run's recorded length
// the program ends. The profile it plays on is a scratch one, seeded with the recorded profile:
// nothing the player owns is read or changed.
#pragma once

#include <memory>   // std::shared_ptr
#include <string>   // std::string

#include "shell/RecordedInputFeed.h"  // RecordedInputFeed
#include "shell/RunRecording.h"       // RunRecording

namespace tw {
class Scene;
}

class ReplayPlayer {
public:
    static ReplayPlayer& instance();

    /// Reads `path` through the bounded reader and checks it (format, check value). False with
    /// one "REPLAY: ..." log line naming the file and the fault.
    bool load(const std::string& path);
    /// Whether the loaded recording was made under `rules` (rulesIdentity of this game, with the
    /// recorded device class's search paths); false with one log line when not.
    bool sameRules(const std::string& rules) const;
    const RunRecording& recording() const { return recording_; }

    /// Holds live input off and starts feeding the recorded input; call before launch.
    void install();
    void uninstall();
    /// The game's flow is about to build the run: the recorded start is put back.
    void runStarting();
    void runBuilt(tw::Scene* scene);
    /// The ghost the replayed run showed when it was recorded (null: none, or a later run).
    std::shared_ptr<const run::GhostRun> runGhost() const {
        return scene_ || !started_ ? nullptr : recording_.ghost;
    }

    /// 0 when the run was played to its recorded length; 1 when it left the stage before
    /// (the game does not play this recording the way it was recorded).
    int exitCode() const { return failed_ ? 1 : 0; }

private:
    ReplayPlayer() = default;
    void afterFrame();

    std::string path_;
    RunRecording recording_;
    RecordedInputFeed feed_;
    bool started_ = false;
    bool seenOnStage_ = false;
    bool failed_ = false;
    int endOfFrameHook_ = 0;
    tw::Scene* scene_ = nullptr;  ///< compared with the running scene only, never used
};
