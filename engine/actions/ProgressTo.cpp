// ProgressTo / ProgressFromTo: linear change of a progress timer's percentage.
#include "engine/actions/ProgressTo.h"

#include "engine/render/ProgressTimer.h"  // ProgressTimer

namespace tw {

// Moves a ProgressTimer's percentage linearly between two values. start reads from_ off the timer
// and update interpolates to to_, setting to_ itself at full progress to avoid rounding errors.
// Both look the target up with dynamic_cast, so another kind of node just lets the time pass.
ProgressTo* ProgressTo::create(float seconds, float percent) {
    return createAndInit<ProgressTo>(seconds, percent);
}

bool ProgressTo::init(float seconds, float percent) {
    to_ = percent;
    return initWithDuration(seconds);
}

void ProgressTo::start(Node* target) {
    ActionInterval::start(target);
    if (auto timer = dynamic_cast<ProgressTimer*>(target)) from_ = timer->getPercentage();
}

void ProgressTo::update(float progress) {
    auto timer = dynamic_cast<ProgressTimer*>(target_);
    if (!timer) return;
    timer->setPercentage(progress >= 1.f ? to_ : from_ + (to_ - from_) * progress);
}

ProgressFromTo* ProgressFromTo::create(float seconds, float fromPercent, float toPercent) {
    return createAndInit<ProgressFromTo>(seconds, fromPercent, toPercent);
}

bool ProgressFromTo::init(float seconds, float fromPercent, float toPercent) {
    fixedFrom_ = fromPercent;
    return ProgressTo::init(seconds, toPercent);
}

void ProgressFromTo::start(Node* target) {
    ProgressTo::start(target);
    // ProgressTo::start has just put the timer's current percentage into from_, so the fixed value
    // must replace it afterwards. The timer is set at once, without waiting for the first update.
    from_ = fixedFrom_;
    if (auto timer = dynamic_cast<ProgressTimer*>(target)) timer->setPercentage(from_);
}

}  // namespace tw
