// ReplayCover: the top layer of a run watched again from the scores screen (ReplayWatch),
// invisible but for a small "Replay - press any key" at the top right, clear of the HUD's score,
// coins and stars. It takes no input (the player's input is held off while a replay plays; a
// press ends the watch), so the run's buttons stay listed as in the recorded run.
#pragma once

#include <string>  // std::string

#include "engine/core/Layer.h"  // tw::Layer

class ReplayCover : public tw::Layer {
public:
    /// Above the HUD (10) and everything a run opens.
    static constexpr int kDrawOrder = 1000;
    /// The words at the top of the watched run.
    static constexpr const char* kLabel = "Replay - press any key";

    static ReplayCover* create();
    bool init() override;
    /// `,"replay":true`.
    void appendTraceFields(std::string& json) const override;

    ReplayCover() = default;  ///< use create()
};
