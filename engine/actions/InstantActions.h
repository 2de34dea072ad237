// Actions that happen in one frame and take no time: call-backs, show, hide and remove self.
// See engine/core/Action.h for when they run. Every create() returns an autoreleased action
// (null for an empty call-back).
#pragma once

#include <functional>  // std::function

#include "engine/core/Action.h"  // ActionInstant

namespace tw {

/// Calls a function without arguments.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);

protected:
    void perform() override;

private:
    std::function<void()> function_;
};

/// Calls a function with the action's target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    bool init(std::function<void(Node*)> function);

protected:
    void perform() override;

private:
    std::function<void(Node*)> function_;
};

/// Calls a function with the target node and a data pointer given at creation (not owned).
class CallFuncND : public ActionInstant {
public:
    static CallFuncND* create(std::function<void(Node*, void*)> function, void* data);
    bool init(std::function<void(Node*, void*)> function, void* data);

protected:
    void perform() override;

private:
    std::function<void(Node*, void*)> function_;
    void* data_ = nullptr;
};

/// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }

protected:
    void perform() override;
};

/// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }

protected:
    void perform() override;
};

/// Removes the target from its parent with clean-up (which also stops this action's sequence).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }

protected:
    void perform() override;
};

}  // namespace tw
