// Director: scenes, the fixed frame step, geometry and the shared engine services.
#include "engine/core/Director.h"

#include <algorithm>  // std::remove
#include <utility>    // std::move

#include "engine/core/ActionManager.h"    // ActionManager
#include "engine/core/Ref.h"                 // AutoreleasePool
#include "engine/core/Scene.h"               // Scene
#include "engine/core/DamagePasses.h"       // damage_passes::drawScene
#include "engine/core/Scheduler.h"           // Scheduler
#include "engine/core/BackKeyDispatcher.h"  // BackKeyDispatcher
#include "engine/core/KeyCommandDispatcher.h"  // KeyCommandDispatcher
#include "engine/core/TouchDispatcher.h"    // TouchDispatcher

namespace tw {

Director* Director::getInstance() {
    // Never destroyed: nodes still alive at exit may reach the director from their destructors.
    static Director* director = new Director();
    return director;
}

// All five services exist from the first getInstance() on, and reset() empties them instead of
// rebuilding them, so pointers from the getters stay valid for the life of the process.
Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      backKeyDispatcher_(std::make_unique<BackKeyDispatcher>()),
      keyCommandDispatcher_(std::make_unique<KeyCommandDispatcher>()) {}

// ---- Geometry --------------------------------------------------------------------------------

void Director::setFrameSize(Size pixels) { frameSize_ = pixels; }

void Director::setDesignResolutionSize(Size designSize) { designSize_ = designSize; }

// Both sides must be positive for the design size to count: a design of 480 x 0 falls back to the
// frame size.
Size Director::getWinSize() const {
    if (designSize_.width > 0.f && designSize_.height > 0.f) return designSize_;
    return frameSize_;
}

// Computed afresh on each call, so a change of window size, design size or policy needs no refresh
// step.
Viewport Director::getViewport() const { return fitDesignArea(getWinSize(), frameSize_, scalePolicy_); }

float Director::getScaleX() const { return getViewport().scaleX; }

float Director::getScaleY() const { return getViewport().scaleY; }

Vec2 Director::convertFrameToDesign(Vec2 windowPixel) const {
    return getViewport().toDesign(windowPixel, getWinSize().height);
}

// Flips y while scaling: a window of 960 x 640 stretched over a 480 x 320 design gives d = -2 and
// ty = 640, so design y = 0 lands on pixel row 640 (the bottom) and y = 320 on row 0.
AffineTransform Director::designToFrameTransform() const {
    const Viewport v = getViewport();
    AffineTransform t;
    t.a = v.scaleX;
    t.d = -v.scaleY;
    t.tx = v.origin.x;
    t.ty = v.origin.y + getWinSize().height * v.scaleY;
    return t;
}

// ---- Frame hooks -----------------------------------------------------------------------------

int Director::addFrameHook(std::function<void()> hook) {
    // Both kinds of hook draw from this counter, and reset() leaves it running, so an id kept from
    // before a reset cannot match a later hook.
    const int id = nextHookId_++;
    // Each hook has its own heap block, so a hook that adds another may make the vector grow
    // without moving the function being run.
    hooks_.push_back(std::make_unique<FrameHook>(FrameHook{id, std::move(hook), false}));
    return id;
}

void Director::removeFrameHook(int id) {
    for (auto& hook : hooks_) {
        if (hook->id == id) hook->removed = true;
    }
    // Erasing while the hooks run would shift the indices mainLoopStep() walks and could destroy
    // the function being executed, so until then the flag alone keeps the hook from being called.
    if (runningHooks_) return;
    // Destroy the removed hooks only after the list is consistent again: a hook's captures may
    // own objects whose destructors add or remove hooks.
    std::vector<std::unique_ptr<FrameHook>> removed;
    for (auto& hook : hooks_) {
        if (hook->removed) removed.push_back(std::move(hook));
    }
    if (removed.empty()) return;
    // The moves above left null pointers in the slots of the removed hooks; this closes the gaps
    // and keeps the others in order.
    hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), nullptr), hooks_.end());
}

// ---- Scenes ----------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    setRunningScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // Retain before release: if the same scene is requested twice, releasing first could free it.
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
}

void Director::setRunningScene(Scene* scene) {
    Scene* old = runningScene_;
    // getRunningScene() returns null while the old scene exits and is cleaned up.
    runningScene_ = nullptr;
    if (old) {
        old->exitStage();
        old->cleanup();
        old->release();
    }
    // Set before enterStage(), so code run on entry already finds the new scene as the running
    // one.
    runningScene_ = scene;
    if (scene) {
        scene->retain();
        scene->enterStage();
    }
}

void Director::applyPendingScene() {
    if (!nextScene_) return;
    Scene* next = nextScene_;
    // Cleared before the switch, so a replaceScene() made while the scenes exit and enter is kept
    // for the next frame.
    nextScene_ = nullptr;
    setRunningScene(next);
    next->release();  // the director's hold moved into runningScene_
}

void Director::pause() { paused_ = true; }

void Director::resume() { paused_ = false; }

// ---- Frame -----------------------------------------------------------------------------------

void Director::mainLoopStep() {
    ++totalFrames_;
    // Hooks added while the hooks run wait for the next frame.
    runningHooks_ = true;
    // The list cannot shrink during the loop, because removals only set the flag, so this count
    // stays valid.
    const size_t hookCount = hooks_.size();
    for (size_t i = 0; i < hookCount; ++i) {
        FrameHook& hook = *hooks_[i];
        if (!hook.removed) hook.hook();
    }
    runningHooks_ = false;
    removeFrameHook(0);  // drops the hooks removed while they ran (ids start at 1)

    applyPendingScene();
    // A paused director still runs what is exempt from its pause (overlays over a paused run).
    actionManager_->update(paused_);
    scheduler_->update(paused_);
    for (size_t i = 0; i < endOfFrameHooks_.size(); ++i) endOfFrameHooks_[i].second();
    // Drained last, so objects autoreleased during the passes outlive the end-of-frame hooks.
    AutoreleasePool::instance().drain();
}

int Director::addEndOfFrameHook(std::function<void()> hook) {
    const int id = nextHookId_++;
    endOfFrameHooks_.emplace_back(id, std::move(hook));
    return id;
}

void Director::removeEndOfFrameHook(int id) {
    for (auto it = endOfFrameHooks_.begin(); it != endOfFrameHooks_.end(); ++it) {
        if (it->first == id) {
            endOfFrameHooks_.erase(it);
            return;
        }
    }
}

void Director::drawScene(Renderer& renderer) {
    if (!runningScene_) return;
    // The visitor is a plain function pointer, so the lambda captures nothing and gets the scene
    // through the context argument.
    damage_passes::drawScene(
        renderer,
        [](void* scene, Renderer& r) { static_cast<Scene*>(scene)->visit(r, AffineTransform::identity(), 255); },
        runningScene_);
}

void Director::reset() {
    // The pending scene is dropped without ever having entered the stage.
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    // The scene leaves while the services still hold their entries, so its nodes can unregister in
    // the usual way.
    setRunningScene(nullptr);
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    touchDispatcher_->removeAllReceivers();
    backKeyDispatcher_->removeAllReceivers();
    keyCommandDispatcher_->removeAllReceivers();
    // Swapped out first, so a hook capture whose destructor calls removeFrameHook() finds an empty
    // member list, not one being destroyed.
    std::vector<std::unique_ptr<FrameHook>> oldHooks;
    oldHooks.swap(hooks_);
    oldHooks.clear();
    endOfFrameHooks_.clear();
    AutoreleasePool::instance().drain();
    frameSize_ = Size();
    designSize_ = Size();
    scalePolicy_ = ScalePolicy::StretchToFill;
    contentScaleFactor_ = 1.f;
    animationInterval_ = 1.0 / 60.0;
    totalFrames_ = 0;
    paused_ = false;
    animating_ = true;
    ending_ = false;
}

}  // namespace tw
