// BackKeyDispatcher: delivers the back key (Escape on the desktop, the Android back button) to
// the receivers that asked for it. The director owns the one instance.
//
// Every registered receiver whose node is running and in the running scene (and, while a modal
// node is shown, inside the top one: Node::setModal) gets onBackKey(), in
// registration order. Receivers may (un)register inside onBackKey; one registered during a
// delivery does not get that key press. The receiver's node is kept alive while onBackKey runs,
// so a layer may remove itself from the tree there.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>  // uint64_t
#include <vector>   // std::vector

namespace tw {

class Node;

class BackKeyReceiver {
public:
    virtual ~BackKeyReceiver();
    virtual void onBackKey() = 0;
    /// The node that must be running in the running scene (null: always delivered).
    virtual Node* backKeyReceiverNode() = 0;
};

class BackKeyDispatcher {
public:
    /// Registers `receiver` (not retained); a second registration is ignored.
    void addReceiver(BackKeyReceiver* receiver);
    void removeReceiver(const BackKeyReceiver* receiver);
    bool hasReceiver(const BackKeyReceiver* receiver) const;
    void removeAllReceivers();

    /// One press of the back key. Returns the number of receivers it was delivered to.
    size_t dispatchBackKey();

private:
    struct Registration {
        BackKeyReceiver* receiver;
        uint64_t serial;
    };
    std::vector<Registration> receivers_;
    std::vector<Registration> delivery_;  ///< reused snapshot
    uint64_t nextSerial_ = 1;
};

}  // namespace tw
