// DemoCover: the top layer of the idle main menu's demo run, invisible but for a small
// "Demo - press any key" at the bottom of the screen. It takes every touch,
// the back key and the pause key for itself, and any input of the player's at all (a key, a
// controller button, the wheel) shows a fresh main menu; leaving the stage with the demo's
// scene ends the profile's scratch, so nothing the demo did is kept.
#pragma once

#include <cstdint>  // uint64_t
#include <string>   // std::string

#include "engine/ui/ScreenLayer.h"  // tw::ScreenLayer

class DemoCover : public tw::ScreenLayer {
public:
    /// Above the HUD (10) and everything a run opens, so it is the scene's last child to leave.
    static constexpr int kDrawOrder = 1000;

    static DemoCover* create();
    bool init() override;

    bool onTouchBegan(const tw::Touch& touch) override;
    void onBackKey() override;
    bool onPauseRequest() override;
    void onExit() override;
    /// `,"demoLabel":"Demo - press any key"`.
    void appendTraceFields(std::string& json) const override;

    /// The words at the bottom of the demo.
    static constexpr const char* kLabel = "Demo - press any key";

    DemoCover() = default;  ///< use create()

private:
    /// Shows the main menu once (the scene goes at the start of the next frame).
    void leave();

    uint64_t inputSeen_ = 0;  ///< the input count when the demo began
    bool leaving_ = false;
};
