// Actions built from other actions: Sequence, Spawn, Repeat and RepeatForever. Their frame
// timing is described in engine/core/Action.h. They retain their children; a child must not
// be used in two places at once. Every create() returns an autoreleased action, or null when a
// child is null.
#pragma once

#include <cstdint>           // uint32_t
#include <initializer_list>  // std::initializer_list
#include <vector>            // std::vector

#include "engine/core/Action.h"  // Action
#include "engine/core/Ref.h"        // RefPtr

namespace tw {

/// Runs its children one after the other.
class Sequence : public Action {
public:
    /// `Sequence::create({a, b, c})`. An empty list gives an instant no-op.
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* create(const std::vector<Action*>& actions);
    bool init(const std::vector<Action*>& actions);

    uint32_t frameCount() const override;
    void start(Node* target) override;
    void step() override;
    void stop() override;

private:
    std::vector<RefPtr<Action>> actions_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

/// Runs its children side by side; done when all of them are.
class Spawn : public Action {
public:
    static Spawn* create(std::initializer_list<Action*> actions);
    static Spawn* create(const std::vector<Action*>& actions);
    bool init(const std::vector<Action*>& actions);

    uint32_t frameCount() const override;
    void start(Node* target) override;
    void step() override;
    void stop() override;

private:
    std::vector<RefPtr<Action>> actions_;
};

/// Runs its child `times` times (0 times: done at the first step, doing nothing).
class Repeat : public Action {
public:
    static Repeat* create(Action* action, unsigned times);
    bool init(Action* action, unsigned times);

    uint32_t frameCount() const override;
    void start(Node* target) override;
    void step() override;
    void stop() override;

private:
    RefPtr<Action> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
    bool innerStarted_ = false;
};

/// Runs its child again and again until stopped.
class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* action);
    bool init(Action* action);

    uint32_t frameCount() const override { return kForever; }
    void start(Node* target) override;
    void step() override;
    void stop() override;

private:
    RefPtr<Action> inner_;
    bool innerStarted_ = false;
};

}  // namespace tw
