// Base classes of the timed behaviours that run on nodes, and the rules that map their
// durations onto the fixed 60 Hz frame clock.
//
// Frame timing (every Director::mainLoopStep is one frame of 1/60 s):
//  - An action takes its first step in the first action pass that begins after runAction().
//    Call runAction between frames (touch handlers, set-up) or from a scheduled call-back, and
//    the first step is in the next frame; from inside another action's call-back, also in the
//    next frame. The action pass comes before the scheduled call-backs within a frame.
//  - Every running action advances by exactly one frame per pass.
//  - An interval action of d seconds lasts N = max(1, round(d * 60)) frames. Started before
//    frame k, it steps on frames k .. k+N-1, at progress 1/N, 2/N, ... N/N, so it reaches its end
//    state on its last frame, k+N-1.
//  - An instant action (call-back, show, hide, remove self) lasts 0 frames: it runs in the frame
//    in which it is reached. Alone, started before frame k, it runs on frame k.
//  - Sequence: children run one after another. Instants run in the same frame as the end of the
//    interval child before them; the next interval child takes its first step in the next frame.
//    So the frames of a sequence add up: Sequence(DelayTime(1), CallFunc) started before frame k
//    calls back on frame k+59; Sequence(DelayTime(1), CallFunc, DelayTime(1), CallFunc) calls
//    back on frames k+59 and k+119.
//  - Spawn: children run side by side from the same first frame; it ends with its longest child.
//  - Repeat(n) / RepeatForever: each repetition starts in the frame after the previous one ended,
//    so a repetition lasts at least one frame. RepeatForever(Sequence(CallFunc, DelayTime(1)))
//    calls back on frames k, k+60, k+120, ...; RepeatForever(Sequence(CallFunc,
//    DelayTime(0.01))) calls back every frame (0.01 s rounds to one frame).
//  - Paused or not running target: the action does not advance in that frame.
//  - stop (stopAction, stopAllActions, node clean-up) takes effect at once, also when called
//    from inside the action's own call-back: nothing later in the sequence runs.
//
// Ownership: actions are Refs. runAction() hands the action to the ActionManager, which retains
// it until it ends or is stopped. Composite actions retain their children. An action runs on one
// target at a time; running an action that is already running is a programmer error.
#pragma once

#include <cstdint>  // uint32_t

#include "engine/core/Frames.h"  // framesForSeconds, kFramesPerSecond
#include "engine/core/Ref.h"     // Ref

namespace tw {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    /// frameCount() of actions that never end.
    static constexpr uint32_t kForever = 0xffffffffu;

    /// Frames this action lasts: 0 for instant actions, kForever for endless ones.
    virtual uint32_t frameCount() const = 0;
    bool isInstant() const { return frameCount() == 0; }

    /// Begins a run on `target` (composites call it again for every repetition).
    virtual void start(Node* target);
    /// Advances one frame; instant actions perform themselves. Sets the done flag at the end.
    virtual void step() = 0;
    /// Ends the run early; the action is done afterwards and takes no more steps.
    virtual void stop();

    bool isDone() const { return done_; }
    bool isStopped() const { return stopped_; }
    /// Whether it runs on a node now (from runAction until it ends or is stopped): an action kept
    /// for reuse may be run again once this is false.
    bool isRunning() const { return managed_; }
    /// The node of the current run (null before the first start).
    Node* getTarget() const { return target_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;
    void markDone() { done_ = true; }

    Node* target_ = nullptr;

private:
    friend class ActionManager;
    bool done_ = false;
    bool stopped_ = false;
    bool managed_ = false;  ///< running on a node under the ActionManager
    bool listed_ = false;   ///< in the ActionManager's list (retained by it)
    bool started_ = false;  ///< start() was called for the current run
    int tag_ = kInvalidTag;
};

/// An action that lasts N >= 1 frames and changes its target with update(progress).
class ActionInterval : public Action {
public:
    uint32_t frameCount() const override { return frames_; }
    void start(Node* target) override;
    void step() override;
    float getDuration() const { return static_cast<float>(frames_) / kFramesPerSecond; }

protected:
    /// `seconds` is rounded to whole frames (at least one).
    bool initWithDuration(float seconds);
    /// progress in (0, 1]: elapsed frames / frameCount(); 1 on the last frame.
    virtual void update(float progress) = 0;
    uint32_t elapsedFrames() const { return elapsed_; }

private:
    uint32_t frames_ = 1;
    uint32_t elapsed_ = 0;
};

/// An action that happens in a single frame and takes no time.
class ActionInstant : public Action {
public:
    uint32_t frameCount() const override { return 0; }
    void step() override;

protected:
    virtual void perform() = 0;
};

}  // namespace tw
