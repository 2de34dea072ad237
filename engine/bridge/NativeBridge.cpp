// Native bridge: call-back registry, the queue of platform answers, and their delivery from a
// Director frame hook.
#include "engine/bridge/NativeBridge.h"

#include <utility>  // std::move

#include "engine/core/Director.h"  // Director::addFrameHook, removeFrameHook
#include "engine/core/Log.h"       // tw::logLine

namespace tw {

namespace {
constexpr size_t kMaxSentRecord = 256;
}

NativeBridge& NativeBridge::getInstance() {
    static NativeBridge* bridge = new NativeBridge();  // never destroyed: targets may outlive exit
    return *bridge;
}

void NativeBridge::send(const std::string& name) { send(name, BridgeParams()); }

void NativeBridge::send(const std::string& name, const BridgeParams& params) {
    if (sent_.size() >= kMaxSentRecord) sent_.erase(sent_.begin());
    sent_.push_back(SentMessage{name, params});
    if (held_) {
        logInfo("BRIDGE: message %s held back from the platform side", name.c_str());
        return;
    }
    if (!platform_) {
        logLine("BRIDGE: message %s (%zu parameters); no platform side", name.c_str(), params.size());
        return;
    }
    platform_(name, params);
}

void NativeBridge::addCallback(const std::string& name, const std::string& group, Ref* target,
                               BridgeHandler handler) {
    auto callback = std::make_shared<Callback>();
    callback->name = name;
    callback->group = group;
    callback->target = RefPtr<Ref>(target);
    callback->handler = std::move(handler);
    callbacks_.push_back(std::move(callback));
}

void NativeBridge::removeGroup(const std::string& group) {
    std::vector<std::shared_ptr<Callback>> kept;
    std::vector<std::shared_ptr<Callback>> dropped;  // released after the list is consistent
    for (auto& callback : callbacks_) {
        if (callback->group == group) {
            callback->removed = true;
            dropped.push_back(std::move(callback));
        } else {
            kept.push_back(std::move(callback));
        }
    }
    callbacks_ = std::move(kept);
    for (auto& callback : dropped) callback->target.reset();  // may delete the target now
}

size_t NativeBridge::callbackCount(const std::string& group) const {
    size_t count = 0;
    for (const auto& callback : callbacks_)
        if (callback->group == group) ++count;
    return count;
}

void NativeBridge::setPlatform(BridgePlatform platform) { platform_ = std::move(platform); }

void NativeBridge::ensureFrameHook() {
    // Re-registered at every post: a Director reset drops all hooks, and an id that no longer
    // exists is simply ignored by removeFrameHook.
    Director* director = Director::getInstance();
    if (hookId_ != 0) director->removeFrameHook(hookId_);
    hookId_ = director->addFrameHook([this] { deliverPending(); });
}

void NativeBridge::post(const std::string& name, const BridgeParams& params) {
    queue_.push_back(Pending{name, params});
    ensureFrameHook();
}

size_t NativeBridge::pendingCount() const { return queue_.size(); }

void NativeBridge::deliverPending() {
    std::vector<Pending> batch;
    batch.swap(queue_);  // answers posted by the handlers below wait for the next frame
    for (const Pending& pending : batch) {
        // Snapshot: handlers may add call-backs or remove groups while we walk.
        std::vector<std::shared_ptr<Callback>> matching;
        for (const auto& callback : callbacks_)
            if (callback->name == pending.name) matching.push_back(callback);
        if (matching.empty()) {
            logLine("BRIDGE: call-back %s has no handler", pending.name.c_str());
            continue;
        }
        for (const auto& callback : matching) {
            if (callback->removed || !callback->handler) continue;
            RefPtr<Ref> keepAlive = callback->target;  // the handler may remove its own group
            callback->handler(keepAlive.get(), pending.params);
        }
    }
    if (queue_.empty() && hookId_ != 0) {
        Director::getInstance()->removeFrameHook(hookId_);
        hookId_ = 0;
    }
}

void NativeBridge::reset() {
    std::vector<std::shared_ptr<Callback>> all;
    all.swap(callbacks_);
    for (auto& callback : all) callback->removed = true;
    queue_.clear();
    sent_.clear();
    platform_ = nullptr;
    held_ = false;
    if (hookId_ != 0) Director::getInstance()->removeFrameHook(hookId_);
    hookId_ = 0;
}

}  // namespace tw
