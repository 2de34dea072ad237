// KeyCommandDispatcher: newest-first offer to the receivers on the running scene.
#include "engine/core/KeyCommandDispatcher.h"

#include <algorithm>  // std::find_if, std::any_of

#include "engine/core/Director.h"  // running scene, the dispatcher
#include "engine/core/Node.h"      // Node, RefPtr, topModalNode
#include "engine/core/Scene.h"     // Scene

namespace tw {

// Keeps receivers in order of registration and passes a command backwards along the list until one
// handles it. Each registration gets a serial, and dispatch walks a snapshot, using the serials to
// find each entry again in the live list just before offering. Receivers are held as plain
// pointers, so the destructor here takes a dying one off the list.
KeyCommandReceiver::~KeyCommandReceiver() { Director::getInstance()->getKeyCommandDispatcher()->removeReceiver(this); }

void KeyCommandDispatcher::addReceiver(KeyCommandReceiver* receiver) {
    if (!receiver || hasReceiver(receiver)) return;
    receivers_.push_back(Registration{receiver, nextSerial_++});
}

void KeyCommandDispatcher::removeReceiver(const KeyCommandReceiver* receiver) {
    auto found = std::find_if(receivers_.begin(), receivers_.end(),
                              [receiver](const Registration& r) { return r.receiver == receiver; });
    if (found != receivers_.end()) receivers_.erase(found);
}

bool KeyCommandDispatcher::hasReceiver(const KeyCommandReceiver* receiver) const {
    return std::any_of(receivers_.begin(), receivers_.end(),
                       [receiver](const Registration& r) { return r.receiver == receiver; });
}

void KeyCommandDispatcher::removeAllReceivers() { receivers_.clear(); }

bool KeyCommandDispatcher::isOffered(KeyCommandReceiver* receiver) const {
    Node* node = receiver->keyCommandReceiverNode();
    if (!node) return true;
    Scene* scene = Director::getInstance()->getRunningScene();
    const Node* modal = Node::topModalNode(scene);
    // isAncestorOf counts the node itself, so the modal layer still receives commands along with
    // its descendants.
    if (modal && !modal->isAncestorOf(node)) return false;
    if (!node->isRunning()) return false;
    const Node* root = node;
    while (root->getParent()) root = root->getParent();
    // Without a running scene this is false, because root is never null.
    return root == scene;
}

bool KeyCommandDispatcher::hasOfferedReceiver() const {
    return std::any_of(receivers_.begin(), receivers_.end(), [this](const Registration& r) { return isOffered(r.receiver); });
}

bool KeyCommandDispatcher::dispatch(KeyCommand command) {
    // Handlers may change receivers_ while the loop runs, so it iterates over this reversed copy.
    delivery_.assign(receivers_.rbegin(), receivers_.rend());
    bool handled = false;
    for (const Registration& planned : delivery_) {
        // Matching by serial, not pointer, skips stale entries. With serials 1, 2, 3 the order is
        // 3, 2, 1; if 3's handler removes receiver 2 and adds it again, it becomes 4 and is not
        // asked for this command.
        auto current = std::find_if(receivers_.begin(), receivers_.end(),
                                    [&planned](const Registration& r) { return r.serial == planned.serial; });
        if (current == receivers_.end() || !isOffered(current->receiver)) continue;
        KeyCommandReceiver* receiver = current->receiver;
        RefPtr<Node> keep(receiver->keyCommandReceiverNode());  // a handler may close its layer
        if (receiver->onKeyCommand(command)) {
            handled = true;
            break;
        }
    }
    delivery_.clear();
    return handled;
}

}  // namespace tw
