// Scheduler: the call-backs that run every frame or every few seconds of game time, each bound
// to a target node and a key. The director runs one pass per frame (after the action pass).
//
// Timing, in frames of the fixed 60 Hz clock (engine/core/Frames.h):
//  - interval seconds -> N = round(interval * 60) frames; N = 0 means every frame (as N = 1).
//  - A call-back takes part in the first pass that begins after it was registered. Registered
//    before frame k with interval N and no delay, it is called on frames k+N-1, k+2N-1, ...
//    (every frame from frame k when N <= 1). With a delay of D = round(delay * 60) > 0 frames
//    the first call is on frame k+D-1, then every N frames.
//  - `repeat` is the number of calls after the first one; kRepeatForever never stops.
//  - dt handed to the call-back = frames since the previous call (or since registration) / 60.
//  - Within a pass, call-backs run in registration order (over all targets). Registering a
//    key again for the same target removes the old registration and appends a new one.
//  - Frames in which the target is paused or not running do not count towards its timers.
//
// A steady frame allocates nothing: entries are added and removed only when call-backs are
// (un)scheduled; removal during a pass is deferred to the end of the pass. A removed entry is
// kept for the next registration (a pooled node that leaves the stage and comes back registers
// its update again without allocating).
#pragma once

#include <cstdint>     // uint32_t
#include <functional>  // std::function
#include <memory>      // std::unique_ptr
#include <string>      // std::string
#include <vector>      // std::vector

namespace tw {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Registers `callback` for `target` under `key`. `target` may be null for call-backs that
    /// belong to no node (they are never paused by a target). The scheduler does not retain the
    /// target; a node unschedules everything of its own when it is cleaned up or destroyed.
    void schedule(Callback callback, Node* target, const std::string& key, float interval = 0.f,
                  unsigned repeat = kRepeatForever, float delay = 0.f);
    void unschedule(const std::string& key, const Node* target);
    void unscheduleAllForTarget(const Node* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Node* target) const;
    /// Makes room for `count` more registrations than are live now (entries kept ready and the
    /// list's room), so that nodes registering in a steady frame (a pool's particle systems,
    /// restarted) allocate nothing.
    void reserve(size_t count);
    /// Number of live registrations (for tests and diagnostics).
    size_t scheduledCount() const;

    /// Freezes / resumes the timers of `target` (a node's schedule half of Node::pause()).
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// One pass: advances every live, unpaused registration by one frame and calls the due ones.
    /// One pass. While the director is paused (`directorPaused`), only targets exempt from the
    /// director's pause (Node::isExemptFromDirectorPause) take part.
    void update(bool directorPaused = false);

private:
    struct Entry;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> graveyard_;  ///< dead entries being emptied
    std::vector<std::unique_ptr<Entry>> spare_;      ///< emptied entries for the next registrations
    bool updating_ = false;
    bool compacting_ = false;
    bool hasDeadEntries_ = false;

    void removeDeadEntries();
};

}  // namespace tw
