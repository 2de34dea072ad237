// KeyCommandDispatcher: delivers the keys that ask something of the screen on top, beyond the
// back key: today the pause request (P or Escape in a run on the desktop, a controller's Start).
// The director owns the one instance.
//
// Unlike the back key, a command goes to one receiver: the receivers whose node is running in
// the running scene (inside the top modal node while one is shown) are offered it newest
// registration first, and the first that returns true has handled it. So an overlay opened
// over a run (registered after the run's layer) answers before the run does. Escape asks for a
// pause first and, when nobody handles it, is the back key (InputRouter).
#pragma once

#include <cstdint>  // uint64_t
#include <vector>   // std::vector

namespace tw {

class Node;

enum class KeyCommand {
    Pause,  ///< pause a run, or resume it from its pause screen
};

class KeyCommandReceiver {
public:
    virtual ~KeyCommandReceiver();
    /// True when the command was handled (nobody else is offered it).
    virtual bool onKeyCommand(KeyCommand command) = 0;
    /// The node that must be running in the running scene (null: always offered).
    virtual Node* keyCommandReceiverNode() = 0;
};

class KeyCommandDispatcher {
public:
    /// Registers `receiver` (not retained); a second registration is ignored.
    void addReceiver(KeyCommandReceiver* receiver);
    void removeReceiver(const KeyCommandReceiver* receiver);
    bool hasReceiver(const KeyCommandReceiver* receiver) const;
    void removeAllReceivers();

    /// Whether any receiver would be offered a command now (a run or its pause screen is on
    /// the stage).
    bool hasOfferedReceiver() const;
    /// Offers `command`; true when a receiver handled it.
    bool dispatch(KeyCommand command);

private:
    struct Registration {
        KeyCommandReceiver* receiver;
        uint64_t serial;
    };
    bool isOffered(KeyCommandReceiver* receiver) const;

    std::vector<Registration> receivers_;
    std::vector<Registration> delivery_;  ///< reused snapshot
    uint64_t nextSerial_ = 1;
};

}  // namespace tw
