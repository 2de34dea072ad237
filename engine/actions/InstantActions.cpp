// Call-backs, show, hide and remove self.
#include "engine/actions/InstantActions.h"

#include <utility>  // std::move

#include "engine/core/Node.h"  // Node

namespace tw {

// Runs a stored function, or one fixed change on the target node, when the action performs. Each
// create passes its arguments through createAndInit to the class's init; for the call-back kinds
// init stores the function and succeeds only if it is callable, so perform can call it without a
// check. perform works on target_, the node the action runs on.
CallFunc* CallFunc::create(std::function<void()> function) { return createAndInit<CallFunc>(std::move(function)); }

bool CallFunc::init(std::function<void()> function) {
    function_ = std::move(function);
    return static_cast<bool>(function_);
}

void CallFunc::perform() { function_(); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return createAndInit<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function) {
    function_ = std::move(function);
    return static_cast<bool>(function_);
}

void CallFuncN::perform() { function_(target_); }

CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> function, void* data) {
    return createAndInit<CallFuncND>(std::move(function), data);
}

bool CallFuncND::init(std::function<void(Node*, void*)> function, void* data) {
    function_ = std::move(function);
    data_ = data;
    // Only the function decides success: a null data pointer is accepted and reaches the function
    // as it is.
    return static_cast<bool>(function_);
}

void CallFuncND::perform() { function_(target_, data_); }

Show* Show::create() { return createAndInit<Show>(); }
void Show::perform() { target_->setVisible(true); }

Hide* Hide::create() { return createAndInit<Hide>(); }
void Hide::perform() { target_->setVisible(false); }

RemoveSelf* RemoveSelf::create() { return createAndInit<RemoveSelf>(); }
void RemoveSelf::perform() { target_->removeFromParent(true); }

}  // namespace tw
