// Sequence, Spawn, Repeat and RepeatForever: they drive their children frame by frame under the
// rules of Action.h and check after every child step whether they were stopped meanwhile (a
// call-back may stop the whole action tree).
#include "engine/actions/CompositeActions.h"

#include <algorithm>  // std::max

namespace tw {
namespace {
// Combines actions into one: Sequence runs its children in order, Spawn runs them together, and
// Repeat and RepeatForever run one child again and again. start() resets the progress, step()
// advances the children by one frame, and stop() passes on to children still running. After each
// child step the parent checks isStopped() and returns at once, because the child may have stopped
// the whole tree. Frame counts saturate at kForever.
uint32_t saturatingAdd(uint32_t a, uint32_t b) {
    // Comparing against kForever - b avoids a sum that could wrap around.
    return (a > Action::kForever - b) ? Action::kForever : a + b;
}

// Copies the list only when it holds no null, so one null child makes init() fail. An empty list
// is accepted, and such a Sequence or Spawn is done in its first step.
bool collect(const std::vector<Action*>& actions, std::vector<RefPtr<Action>>& into) {
    for (Action* action : actions) {
        if (!action) return false;
    }
    into.assign(actions.begin(), actions.end());
    return true;
}
}  // namespace

// ---- Sequence --------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    return createAndInit<Sequence>(std::vector<Action*>(actions));
}

Sequence* Sequence::create(const std::vector<Action*>& actions) { return createAndInit<Sequence>(actions); }

bool Sequence::init(const std::vector<Action*>& actions) { return collect(actions, actions_); }

uint32_t Sequence::frameCount() const {
    uint32_t total = 0;
    for (const auto& action : actions_) total = saturatingAdd(total, action->frameCount());
    return total;
}

void Sequence::start(Node* target) {
    Action::start(target);
    current_ = 0;
    currentStarted_ = false;
}

// Runs at most one timed child per frame, plus the instant ones around it. For a 3-frame move, a
// call-back and a second move, the third step finishes the first move and runs the call-back, and
// the fourth starts the second move.
void Sequence::step() {
    if (isDone()) return;
    bool frameUsed = false;
    while (current_ < actions_.size()) {
        Action* action = actions_[current_].get();
        const bool instant = action->isInstant();
        // The next timed child starts in the next frame; instants still run in this one.
        if (frameUsed && !instant) return;
        if (!currentStarted_) {
            action->start(target_);
            currentStarted_ = true;
        }
        action->step();
        // Going on here would advance current_ and start further children of a stopped sequence.
        if (isStopped()) return;
        if (!instant) frameUsed = true;
        if (!action->isDone()) return;
        ++current_;
        currentStarted_ = false;
    }
    markDone();
}

void Sequence::stop() {
    // Only the current child can be running: earlier ones are done and later ones were not
    // started.
    if (!isDone() && current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    Action::stop();
}

// ---- Spawn -----------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<Action*> actions) {
    return createAndInit<Spawn>(std::vector<Action*>(actions));
}

Spawn* Spawn::create(const std::vector<Action*>& actions) { return createAndInit<Spawn>(actions); }

bool Spawn::init(const std::vector<Action*>& actions) { return collect(actions, actions_); }

uint32_t Spawn::frameCount() const {
    uint32_t longest = 0;
    for (const auto& action : actions_) longest = std::max(longest, action->frameCount());
    return longest;
}

// Children all start here, not in the first step() as in Sequence, so each sees the target as it
// is now.
void Spawn::start(Node* target) {
    Action::start(target);
    for (auto& action : actions_) action->start(target);
}

void Spawn::step() {
    if (isDone()) return;
    bool allDone = true;
    for (auto& action : actions_) {
        // Finished children are skipped without clearing allDone, so children of 2 and 5 frames
        // finish together with the longer one, in step 5.
        if (action->isDone()) continue;
        action->step();
        if (isStopped()) return;
        allDone = allDone && action->isDone();
    }
    if (allDone) markDone();
}

void Spawn::stop() {
    if (!isDone()) {
        for (auto& action : actions_) {
            if (!action->isDone()) action->stop();
        }
    }
    Action::stop();
}

// ---- Repeat ----------------------------------------------------------------------------------

Repeat* Repeat::create(Action* action, unsigned times) { return createAndInit<Repeat>(action, times); }

bool Repeat::init(Action* action, unsigned times) {
    if (!action) return false;
    inner_.reset(action);
    times_ = times;
    return true;
}

uint32_t Repeat::frameCount() const {
    // Each repetition takes at least one frame, even of an instant action: 5 repeats count as 5
    // frames. The 64-bit product cannot overflow before it is capped.
    const uint64_t each = std::max<uint32_t>(1, inner_->frameCount());
    const uint64_t total = each * times_;
    return total >= kForever ? kForever : static_cast<uint32_t>(total);
}

void Repeat::start(Node* target) {
    Action::start(target);
    completed_ = 0;
    innerStarted_ = false;
}

void Repeat::step() {
    if (isDone()) return;
    // Only reached with times_ equal to 0: the child is never started.
    if (completed_ >= times_) {
        markDone();
        return;
    }
    // One repetition at most per frame: the next one begins in the next frame.
    if (!innerStarted_) {
        inner_->start(target_);
        innerStarted_ = true;
    }
    inner_->step();
    if (isStopped()) return;
    if (!inner_->isDone()) return;
    // Makes the next step() start the child afresh, and keeps stop() from stopping a child that
    // has already finished.
    innerStarted_ = false;
    if (++completed_ >= times_) markDone();
}

void Repeat::stop() {
    if (!isDone() && innerStarted_) inner_->stop();
    Action::stop();
}

// ---- RepeatForever ---------------------------------------------------------------------------

RepeatForever* RepeatForever::create(Action* action) { return createAndInit<RepeatForever>(action); }

bool RepeatForever::init(Action* action) {
    if (!action) return false;
    inner_.reset(action);
    return true;
}

void RepeatForever::start(Node* target) {
    Action::start(target);
    innerStarted_ = false;
}

void RepeatForever::step() {
    if (isDone()) return;
    if (!innerStarted_) {
        inner_->start(target_);
        innerStarted_ = true;
    }
    inner_->step();
    if (isStopped()) return;
    // There is no markDone() here, so step() never ends this action by itself; the child restarts
    // in the next frame.
    if (inner_->isDone()) innerStarted_ = false;
}

void RepeatForever::stop() {
    if (!isDone() && innerStarted_) inner_->stop();
    Action::stop();
}

}  // namespace tw
