// Actions that move a ProgressTimer's percentage over time (the HUD's extras timer runs from
// 0 % to 100 % over an extra's duration). Durations in seconds, rounded to whole frames.
#pragma once

#include "engine/core/Action.h"  // ActionInterval

namespace tw {

/// From the timer's percentage when the action starts to `percent`.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float seconds, float percent);
    bool init(float seconds, float percent);
    /// The target must be a ProgressTimer; any other node is left alone.
    void start(Node* target) override;

protected:
    void update(float progress) override;
    float from_ = 0.f;
    float to_ = 0.f;
};

/// From `fromPercent` to `toPercent`, whatever the timer showed before.
class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float seconds, float fromPercent, float toPercent);
    bool init(float seconds, float fromPercent, float toPercent);
    void start(Node* target) override;

private:
    float fixedFrom_ = 0.f;
};

}  // namespace tw
