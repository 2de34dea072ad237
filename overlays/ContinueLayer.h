// ContinueLayer: the offer after a death in a normal run. The player may spend stars to carry on
// the same run with a fresh character; the price is the run's continueCount (1 at the first
// death, 2 at the second, ...). A countdown shows 10 down to 0, one step a second; closing the
// offer, or the second after 0 was shown, declines it, and the run announces ContinueDeclined
// (the flow then shows the game-over screen). Too few stars: the continue button only clicks.
#pragma once

#include <string>  // std::string

#include "engine/core/Types.h"     // tw::Size
#include "engine/ui/ScreenLayer.h"  // tw::ScreenLayer
#include "run/loop/RunControl.h"    // RunControl

namespace tw {
class Label;
class Node;
class Sprite;
}  // namespace tw

class ContinueLayer : public tw::ScreenLayer {
public:
    enum Tag { kContinue = 1, kClose = 2 };
    /// The countdown's first value: it shows 10, 9, ... 0, one a second, and the offer is
    /// declined one second after 0 was shown (eleven seconds, 660 frames, after it opened).
    static constexpr int kCountdownSeconds = 10;
    /// Timer steps run: the ten that count down, the one that declines, and one to spare.
    static constexpr int kTimerSteps = 12;

    /// Offers `run` a continue (its continueCount grows; objective 39 is tested) and builds the
    /// offer (the run is not retained: the scene owns both). Call runTimer() once it is on the
    /// stage.
    static ContinueLayer* create(RunControl run);
    bool init(RunControl run);

    /// Starts the countdown: one updateTimer() a second.
    void runTimer();
    /// One countdown step: a tick and the value one lower; once 0 shows, the offer is declined.
    void updateTimer();
    /// Declines the offer: stops the countdown, announces ContinueDeclined (`closedByPlayer` is
    /// its detail) and takes the offer away.
    void showGameOver(bool closedByPlayer = false);
    void menuCallBack(tw::Node* sender);
    /// The back key closes the offer, as the close button does.
    void onBackKey() override;

    /// Adds `,"countdown":N` to the frame trace.
    void appendTraceFields(std::string& json) const override;

    int price() const;
    int countdown() const { return countdown_; }
    /// The label showing the countdown (owned by the offer), and the pale glow under its digits
    /// (a child of the label; null when its picture is missing).
    const tw::Label* countdownLabel() const { return countdownLabel_; }
    const tw::Sprite* countdownGlow() const { return countdownGlow_; }

    ContinueLayer() = default;

private:
    void continueRun();
    void closeOffer();
    /// Shows `value` on the countdown label and fits its glow to the new text.
    void showCountdown(int value);

    int countdown_ = kCountdownSeconds;
    RunControl run_;
    tw::Size win_;
    tw::Label* countdownLabel_ = nullptr;
    tw::Sprite* countdownGlow_ = nullptr;  ///< child of the countdown label, drawn under it
    tw::Label* starsLabel_ = nullptr;
    bool decided_ = false;  ///< continued or declined: later presses and ticks do nothing
};
