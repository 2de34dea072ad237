// Base action behaviour: start/stop bookkeeping and the frame counting of interval actions.
#include "engine/core/Action.h"

#include <algorithm>  // std::max

namespace tw {

void Action::start(Node* target) {
    target_ = target;
    done_ = false;
    stopped_ = false;
}

void Action::stop() {
    stopped_ = true;
    done_ = true;
}

bool ActionInterval::initWithDuration(float seconds) {
    frames_ = std::max<uint32_t>(1, framesForSeconds(seconds));
    return true;
}

void ActionInterval::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

void ActionInterval::step() {
    if (isDone()) return;
    ++elapsed_;
    update(static_cast<float>(elapsed_) / static_cast<float>(frames_));
    if (elapsed_ >= frames_) markDone();
}

void ActionInstant::step() {
    if (isDone()) return;
    // Done before perform(): a call-back that restarts or inspects the action sees it finished.
    markDone();
    perform();
}

}  // namespace tw
