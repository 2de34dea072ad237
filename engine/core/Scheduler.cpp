// Scheduler: registration list walked once per frame; see Scheduler.h for the timing rules.
#include "engine/core/Scheduler.h"

#include <algorithm>  // std::remove_if
#include <utility>    // std::move

#include "engine/core/Frames.h"  // framesForSeconds, kFrameSeconds
#include "engine/core/Node.h"    // Node (pause flags, retain around calls)

namespace tw {
namespace {
/// Emptied entries kept for later registrations (more than a run's pooled nodes ever free at once).
constexpr size_t kSpareEntries = 64;
}  // namespace

struct Scheduler::Entry {
    Callback callback;
    Node* target;
    std::string key;
    uint32_t interval;      ///< frames between calls, >= 1
    uint32_t untilNext;     ///< frames left until the next call, >= 1
    uint32_t sinceLast;     ///< frames counted since the previous call
    unsigned callsLeft;     ///< calls still to come after the next one (kRepeatForever: endless)
    bool dead;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Callback callback, Node* target, const std::string& key, float interval,
                         unsigned repeat, float delay) {
    if (!callback) return;
    unschedule(key, target);
    std::unique_ptr<Entry> entry;
    if (spare_.empty()) {
        entry = std::make_unique<Entry>();
    } else {
        entry = std::move(spare_.back());
        spare_.pop_back();
    }
    entry->callback = std::move(callback);
    entry->target = target;
    entry->key = key;
    entry->interval = std::max<uint32_t>(1, framesForSeconds(interval));
    const uint32_t delayFrames = framesForSeconds(delay);
    entry->untilNext = delayFrames > 0 ? delayFrames : entry->interval;
    entry->sinceLast = 0;
    entry->callsLeft = repeat;
    entry->dead = false;
    // Appending to a vector of pointers never moves a call-back that is running right now.
    entries_.push_back(std::move(entry));
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    for (auto& entry : entries_) {
        if (!entry->dead && entry->target == target && entry->key == key) {
            entry->dead = true;
            hasDeadEntries_ = true;
        }
    }
    if (!updating_) removeDeadEntries();
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    for (auto& entry : entries_) {
        if (!entry->dead && entry->target == target) {
            entry->dead = true;
            hasDeadEntries_ = true;
        }
    }
    if (!updating_) removeDeadEntries();
}

void Scheduler::unscheduleAll() {
    for (auto& entry : entries_) entry->dead = true;
    hasDeadEntries_ = !entries_.empty();
    if (!updating_) removeDeadEntries();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    for (const auto& entry : entries_) {
        if (!entry->dead && entry->target == target && entry->key == key) return true;
    }
    return false;
}

void Scheduler::reserve(size_t count) {
    entries_.reserve(entries_.size() + count);
    while (spare_.size() < std::min(count, kSpareEntries)) spare_.push_back(std::make_unique<Entry>());
}

size_t Scheduler::scheduledCount() const {
    size_t count = 0;
    for (const auto& entry : entries_) count += entry->dead ? 0 : 1;
    return count;
}

void Scheduler::pauseTarget(Node* target) {
    if (target) target->schedulesPaused_ = true;
}

void Scheduler::resumeTarget(Node* target) {
    if (target) target->schedulesPaused_ = false;
}

bool Scheduler::isTargetPaused(const Node* target) const { return target && target->schedulesPaused_; }

void Scheduler::update(bool directorPaused) {
    updating_ = true;
    // Entries appended during the pass wait for the next one.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.dead) continue;
        Node* target = entry.target;
        if (target && (target->schedulesPaused_ || !target->isRunning())) continue;
        if (directorPaused && !(target && target->isExemptFromDirectorPause())) continue;
        ++entry.sinceLast;
        if (--entry.untilNext > 0) continue;
        entry.untilNext = entry.interval;
        const float dt = static_cast<float>(entry.sinceLast) * kFrameSeconds;
        entry.sinceLast = 0;
        if (entry.callsLeft == 0) {
            entry.dead = true;
            hasDeadEntries_ = true;
        } else if (entry.callsLeft != kRepeatForever) {
            --entry.callsLeft;
        }
        // The target stays alive through its own call-back even if it removes itself.
        if (target) target->retain();
        entry.callback(dt);
        if (target) target->release();
    }
    updating_ = false;
    removeDeadEntries();
}

void Scheduler::removeDeadEntries() {
    // Destroying a call-back may free a node (its closure held the last reference) whose
    // destructor unschedules more: those are marked and picked up by the next round here.
    if (!hasDeadEntries_ || compacting_) return;
    compacting_ = true;
    while (hasDeadEntries_) {
        hasDeadEntries_ = false;
        size_t kept = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i]->dead) graveyard_.push_back(std::move(entries_[i]));
            else if (kept != i) entries_[kept++] = std::move(entries_[i]);
            else ++kept;
        }
        entries_.resize(kept);
        // Emptying a call-back may free a node (see above); the emptied entries are kept for
        // the next registrations, up to a bound.
        for (auto& entry : graveyard_) entry->callback = nullptr;
        for (auto& entry : graveyard_) {
            if (spare_.size() < kSpareEntries) spare_.push_back(std::move(entry));
        }
        graveyard_.clear();
    }
    compacting_ = false;
}

}  // namespace tw
