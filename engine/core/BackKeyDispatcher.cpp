// BackKeyDispatcher: registration order delivery to receivers on the running scene.
#include "engine/core/BackKeyDispatcher.h"

#include <algorithm>  // std::find_if, std::any_of

#include "engine/core/Director.h"  // running scene
#include "engine/core/Node.h"      // Node, RefPtr
#include "engine/core/Scene.h"     // Scene

namespace tw {

// Delivers a key press by copying the registrations into a snapshot and looking each entry up
// again in the live list before calling its receiver. Handlers can therefore add or remove
// receivers while the loop runs. The list holds plain pointers without retaining them, so a
// receiver unregisters itself on destruction.
BackKeyReceiver::~BackKeyReceiver() { Director::getInstance()->getBackKeyDispatcher()->removeReceiver(this); }

void BackKeyDispatcher::addReceiver(BackKeyReceiver* receiver) {
    if (!receiver || hasReceiver(receiver)) return;
    receivers_.push_back(Registration{receiver, nextSerial_++});
}

void BackKeyDispatcher::removeReceiver(const BackKeyReceiver* receiver) {
    // At most one entry can match, because addReceiver refuses duplicates; an unknown receiver
    // leaves the list unchanged.
    auto found = std::find_if(receivers_.begin(), receivers_.end(),
                              [receiver](const Registration& r) { return r.receiver == receiver; });
    if (found != receivers_.end()) receivers_.erase(found);
}

bool BackKeyDispatcher::hasReceiver(const BackKeyReceiver* receiver) const {
    return std::any_of(receivers_.begin(), receivers_.end(),
                       [receiver](const Registration& r) { return r.receiver == receiver; });
}

void BackKeyDispatcher::removeAllReceivers() { receivers_.clear(); }

size_t BackKeyDispatcher::dispatchBackKey() {
    size_t delivered = 0;
    delivery_.assign(receivers_.begin(), receivers_.end());
    const Node* modal = Node::topModalNode(Director::getInstance()->getRunningScene());
    for (const Registration& planned : delivery_) {
        // Matching by serial instead of by pointer tells a new registration from an old one. If a
        // handler removes the receiver with serial 3 and adds it again as serial 7, the snapshot's
        // 3 finds nothing and this press skips it.
        auto current = std::find_if(receivers_.begin(), receivers_.end(),
                                    [&planned](const Registration& r) { return r.serial == planned.serial; });
        if (current == receivers_.end()) continue;  // removed during this delivery
        BackKeyReceiver* receiver = current->receiver;
        Node* node = receiver->backKeyReceiverNode();
        if (modal && !modal->isAncestorOf(node)) continue;  // a modal overlay takes the key
        if (node) {
            if (!node->isRunning()) continue;
            // A node can be running in a tree other than the running scene's, so the climb to the
            // topmost parent decides.
            const Node* root = node;
            while (root->getParent()) root = root->getParent();
            if (root != Director::getInstance()->getRunningScene()) continue;
        }
        RefPtr<Node> keep(node);  // a layer may close itself in its handler
        receiver->onBackKey();
        ++delivered;
    }
    delivery_.clear();
    return delivered;
}

}  // namespace tw
