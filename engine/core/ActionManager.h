// ActionManager: holds every running action of every node and advances them once per frame, in
// the order they were started. Nodes reach it through runAction/stopAction; the director owns the
// single instance and runs its pass at the start of each frame's update.
//
// Safety rules: an action's call-back may start, stop or remove anything, including its own
// target (which is kept alive until its step returns). Stopped actions are released at the end
// of the pass. The manager does not retain targets: a node's destructor stops its actions.
// A steady frame allocates nothing.
#pragma once

#include <cstddef>  // size_t
#include <vector>   // std::vector

namespace tw {

class Action;
class Node;

class ActionManager {
public:
    /// Sizes the release buffer, so stopping the actions of a removed node (a bobbing wall runs
    /// a handful) in a steady frame allocates nothing.
    ActionManager() { releasing_.reserve(64); }
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Retains `action` and runs it on `target`; its first step is in the next pass.
    void addAction(Action* action, Node* target);
    /// Stops and drops one action (no-op when it is not running).
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    /// Stops the first running action of `target` with this tag.
    void removeActionByTag(int tag, const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    /// Every running action of every target (for tests and diagnostics).
    size_t numberOfRunningActions() const;
    void removeAllActions();

    /// Freezes / resumes the actions of `target` (the action half of Node::pause()).
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// One pass: every live action of an unpaused, running target takes one step.
    /// One pass. While the director is paused (`directorPaused`), only targets exempt from the
    /// director's pause (Node::isExemptFromDirectorPause) take part.
    void update(bool directorPaused = false);

private:
    void drop(Action* action);
    void releaseStoppedUnlessUpdating();
    void removeStopped();

    std::vector<Action*> actions_;    ///< retained, in start order; stopped ones until compacted
    std::vector<Action*> releasing_;  ///< reused buffer for the releases of one compaction
    bool updating_ = false;
    bool compacting_ = false;
    bool hasStopped_ = false;
};

}  // namespace tw
