// DailyGhost: the day's best attempt flying alongside a daily run, a see-through copy of the
// character that flew it. It only draws: no body, nothing collected, nothing of the run read
// but its clock (RunState::loopFrames) and how far its cave has scrolled, nothing written. It
// follows the best attempt's track (run/daily/GhostTrack.h) frame by frame of the run's loop,
// placed in the cave as that run was, so it scrolls away when it fell behind and runs ahead
// when it was faster; it fades out where that run's character died.
//
// The shell adds it to a daily run's layer (GameFlow), behind the character and in front of the
// cave. The trace shows it while it is drawn: `"ghost":{"x":..,"y":..,"opacity":..}`.
#pragma once

#include <cstdint>  // uint8_t
#include <memory>   // std::shared_ptr
#include <string>   // std::string

#include "engine/core/Node.h"      // tw::Node
#include "run/daily/GhostTrack.h"  // run::GhostRun, run::GhostPath

struct RunState;
namespace tw {
class Sprite;
}

class DailyGhost : public tw::Node {
public:
    /// 40 %: the ghost shows the cave through it and never passes for the player.
    static constexpr uint8_t kOpacity = 102;
    /// Above the cave pieces (0), below the walls, coins and the character (2) of the run's layer.
    static constexpr int kDrawOrder = 1;

    /// The ghost of `ghost` in the run whose state is `run` (its layer's: the layer, the
    /// ghost's parent, outlives it); `winWidth` in points. Autoreleased; null without pictures.
    static DailyGhost* create(std::shared_ptr<const run::GhostRun> ghost, const RunState& run, float winWidth);

    void onEnter() override;
    /// Places the ghost for the run's present frame (after the run's own update of it).
    void update(float dt) override;
    void appendTraceFields(std::string& json) const override;

    bool init(std::shared_ptr<const run::GhostRun> ghost, const RunState& run, float winWidth);
    DailyGhost() = default;  ///< use create()

private:
    std::shared_ptr<const run::GhostRun> ghost_;
    std::unique_ptr<run::GhostPath> path_;  ///< along ghost_->track
    const RunState* run_ = nullptr;
    float winWidth_ = 0.f;
    tw::Sprite* sprite_ = nullptr;  ///< child
};
