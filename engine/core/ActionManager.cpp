// ActionManager: one flat list of running actions in start order; see ActionManager.h.
#include "engine/core/ActionManager.h"

#include <algorithm>  // std::remove
#include <cassert>    // assert

#include "engine/core/Action.h"  // Action
#include "engine/core/Node.h"       // Node (pause flags, running state)

namespace tw {

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target) {
    assert(action && target && "addAction needs an action and a target");
    assert(!(action && action->managed_) && "the action is already running");
    if (!action || !target || action->managed_) return;
    action->managed_ = true;
    action->done_ = false;
    action->stopped_ = false;
    action->started_ = false;
    action->target_ = target;
    // An action stopped earlier in this pass is still listed (and retained): it keeps its slot.
    if (action->listed_) return;
    action->retain();
    action->listed_ = true;
    actions_.push_back(action);
}

void ActionManager::drop(Action* action) {
    if (!action->done_) action->stop();
    action->managed_ = false;
    hasStopped_ = true;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i] == action && action->managed_) {
            drop(action);
            break;
        }
    }
    releaseStoppedUnlessUpdating();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (size_t i = 0; i < actions_.size(); ++i) {
        Action* action = actions_[i];
        if (action->managed_ && action->target_ == target) drop(action);
    }
    releaseStoppedUnlessUpdating();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (size_t i = 0; i < actions_.size(); ++i) {
        Action* action = actions_[i];
        if (action->managed_ && action->target_ == target && action->getTag() == tag) {
            drop(action);
            break;
        }
    }
    releaseStoppedUnlessUpdating();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (Action* action : actions_) {
        if (action->managed_ && action->target_ == target && action->getTag() == tag) return action;
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    size_t count = 0;
    for (Action* action : actions_) {
        if (action->managed_ && action->target_ == target) ++count;
    }
    return count;
}

size_t ActionManager::numberOfRunningActions() const {
    size_t count = 0;
    for (Action* action : actions_) {
        if (action->managed_) ++count;
    }
    return count;
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i]->managed_) drop(actions_[i]);
    }
    releaseStoppedUnlessUpdating();
}

void ActionManager::pauseTarget(Node* target) {
    if (target) target->actionsPaused_ = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (target) target->actionsPaused_ = false;
}

bool ActionManager::isTargetPaused(const Node* target) const { return target && target->actionsPaused_; }

void ActionManager::update(bool directorPaused) {
    updating_ = true;
    // Actions started during the pass take their first step in the next one.
    const size_t count = actions_.size();
    for (size_t i = 0; i < count; ++i) {
        Action* action = actions_[i];
        if (!action->managed_) continue;
        Node* target = action->target_;
        if (target->actionsPaused_ || !target->isRunning()) continue;
        if (directorPaused && !target->isExemptFromDirectorPause()) continue;
        // Keep both alive through the step: a call-back may remove the target or stop the action.
        target->retain();
        if (!action->started_) {
            action->started_ = true;
            action->start(target);
        }
        action->step();
        if (action->managed_ && action->done_) {
            action->managed_ = false;
            hasStopped_ = true;
        }
        target->release();
    }
    updating_ = false;
    removeStopped();
}

void ActionManager::releaseStoppedUnlessUpdating() {
    // During a pass the action (or the sequence around it) may be on the call stack, so the
    // release waits for the end of the pass.
    if (!updating_) removeStopped();
}

void ActionManager::removeStopped() {
    // A release below may free a node whose destructor stops more actions and comes back here;
    // the outer call picks those up in its next round.
    if (compacting_) return;
    compacting_ = true;
    while (hasStopped_) {
        hasStopped_ = false;
        size_t kept = 0;
        for (Action* action : actions_) {
            if (action->managed_) actions_[kept++] = action;
            else releasing_.push_back(action);
        }
        actions_.resize(kept);
        for (Action* action : releasing_) action->listed_ = false;
        for (Action* action : releasing_) action->release();
        releasing_.clear();
    }
    compacting_ = false;
}

}  // namespace tw
