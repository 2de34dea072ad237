// The native message bridge: the game sends named messages with text parameters to the platform
// side, and the platform side answers by naming call-backs that the game registered in groups.
#pragma once

#include <cstddef>     // size_t
#include <functional>  // std::function
#include <map>         // std::map
#include <memory>      // std::shared_ptr
#include <string>      // std::string
#include <vector>      // std::vector

#include "engine/core/Ref.h"  // Ref, RefPtr

namespace tw {

/// Text parameters of a message or a call-back (numbers are sent as decimal text).
using BridgeParams = std::map<std::string, std::string>;
/// A call-back: gets its target (the "sender") and the platform's parameters.
using BridgeHandler = std::function<void(Ref* sender, const BridgeParams& params)>;
/// The platform side: receives every message sent by the game.
using BridgePlatform = std::function<void(const std::string& name, const BridgeParams& params)>;

/// Process-wide bridge.
///
/// Sending never waits and never runs a call-back: the platform side answers with post(), which
/// only queues. Queued call-backs are delivered on the main thread between frames (a Director
/// frame hook, before the pending scene replacement, so a handler may replace the scene), in the
/// order they were posted; answers posted during a delivery wait for the next frame. A call-back
/// name reaches every handler registered under that name, in registration order (adding the
/// same name twice means two calls). Main thread only: a platform glue that answers on another
/// thread hands its answers to the main thread before calling post().
class NativeBridge {
public:
    static NativeBridge& getInstance();

    /// Sends a message without parameters.
    void send(const std::string& name);
    /// Sends a message with parameters.
    void send(const std::string& name, const BridgeParams& params);

    /// Registers `handler` for the call-back `name` in `group`. The target is retained until
    /// its group is removed, so a handler bound to it can never outlive it. Target may be null.
    void addCallback(const std::string& name, const std::string& group, Ref* target, BridgeHandler handler);
    /// Drops every call-back of the group (also when called from inside a handler: a removed
    /// handler is not called again, even later in the same delivery).
    void removeGroup(const std::string& group);
    size_t callbackCount(const std::string& group) const;

    // ---- Platform side -----------------------------------------------------------------------
    /// Installs the platform side (null: messages are only logged).
    void setPlatform(BridgePlatform platform);
    /// Queues the call-back `name` for delivery between frames.
    void post(const std::string& name, const BridgeParams& params = BridgeParams());
    /// Delivers what is queued now (the frame hook calls this; tests may too).
    void deliverPending();
    size_t pendingCount() const;

    /// Holds every message back from the platform side (true) or lets them through again: a
    /// replay watched inside the game posts no score, unlocks nothing, opens no dialog (and the
    /// desktop platform keeps no name typed meanwhile). A held message is still listed in
    /// sentMessages() and logged with --verbose; it is dropped, never delivered later.
    void holdMessages(bool hold) { held_ = hold; }
    bool messagesHeld() const { return held_; }

    /// The most recent messages sent (up to 256), oldest first, for tests.
    struct SentMessage {
        std::string name;
        BridgeParams params;
    };
    const std::vector<SentMessage>& sentMessages() const { return sent_; }
    void clearSentMessages() { sent_.clear(); }

    /// Drops every call-back, queued delivery and record, and the platform side (tests).
    void reset();

private:
    NativeBridge() = default;
    void ensureFrameHook();

    struct Callback {
        std::string name;
        std::string group;
        RefPtr<Ref> target;
        BridgeHandler handler;
        bool removed = false;
    };
    struct Pending {
        std::string name;
        BridgeParams params;
    };

    std::vector<std::shared_ptr<Callback>> callbacks_;
    BridgePlatform platform_;
    std::vector<SentMessage> sent_;
    bool held_ = false;

    std::vector<Pending> queue_;
    int hookId_ = 0;
};

}  // namespace tw
