// ReplayCover: the top layer of a run watched again from the scores screen (ReplayWatch),
// invisible but for a small "Replay - press any key" in two lines at the top right, clear of the
// HUD's score, coins and stars, the continue offer's close button and the game-over title;
// while the recorded run's pause screen shows (its settings and sound buttons sit top right) it
// stands at the bottom, between the Menu and Resume buttons. It takes no input (the player's
// input is held off while a replay plays; a press ends the watch), so the run's buttons stay
// listed as in the recorded run.
#pragma once

#include <string>  // std::string

#include "engine/core/Layer.h"  // tw::Layer

namespace tw {
class Label;
}

class ReplayCover : public tw::Layer {
public:
    /// Above the HUD (10) and everything a run opens.
    static constexpr int kDrawOrder = 1000;
    /// The words over the watched run (the label breaks the line after the dash).
    static constexpr const char* kLabel = "Replay - press any key";

    static ReplayCover* create();
    bool init() override;
    /// `,"replay":true`.
    void appendTraceFields(std::string& json) const override;

    ReplayCover() = default;  ///< use create()

private:
    /// Moves the label to where the overlay on show leaves room.
    void placeLabel();

    tw::Label* label_ = nullptr;  ///< child
    bool atBottom_ = false;
};
