// Director: the single owner of the running scene, the frame step, the screen geometry and the
// engine services that every node shares (scheduler, action manager, input dispatchers).
//
// One frame (mainLoopStep) is one fixed update of 1/60 s of game time, in this order:
//   1. frame hooks (services that deliver queued work on the main thread, e.g. the bridge),
//   2. a pending scene replacement (old scene leaves the stage, is cleaned up and released;
//      the new one enters),
//   3. unless paused: the action pass (ActionManager), then the scheduler pass (per-frame and
//      timed call-backs in registration order),
//   4. the autorelease pool is drained.
// Drawing is separate: the backend calls drawScene() after mainLoopStep when it draws a frame.
// A scene that replaces another enters in step 2 of frame k, so the actions and call-backs that
// its set-up (init, onEnter) starts take their first step in that same frame k.
//
// Geometry: the frame size is the window in pixels; the design size is the coordinate space the
// game works in (getWinSize). By default the design area is stretched to fill the window, x and
// y scaled independently: nothing is cropped and no bars are added. The letterbox policy keeps
// the design's aspect with bars instead (see Viewport.h); input is mapped the same way.
#pragma once

#include <cstdint>     // uint64_t
#include <functional>  // std::function
#include <memory>      // std::unique_ptr
#include <vector>      // std::vector

#include "engine/core/Types.h"     // Size, Vec2, AffineTransform
#include "engine/core/Viewport.h"  // ScalePolicy, Viewport

namespace tw {

class ActionManager;
class BackKeyDispatcher;
class KeyCommandDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

class Director {
public:
    /// The one director (created on first use, never destroyed).
    static Director* getInstance();

    // ---- Geometry ----------------------------------------------------------------------------
    /// Window size in pixels (set by the backend).
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    /// Coordinate space of the game. Until set, the design size equals the frame size.
    void setDesignResolutionSize(Size designSize);
    /// The design size: what layers read as the window size.
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    /// Stretch to fill (default) or letterbox; the backend may change it at any time.
    void setScalePolicy(ScalePolicy policy) { scalePolicy_ = policy; }
    ScalePolicy getScalePolicy() const { return scalePolicy_; }
    /// Where the design area lies in the window (pixels).
    Viewport getViewport() const;
    /// Window pixels per design point, horizontally and vertically.
    float getScaleX() const;
    float getScaleY() const;
    /// Pixels per point of the art in use (e.g. 2 for HD pictures); stored for the game.
    void setContentScaleFactor(float scale) { contentScaleFactor_ = scale; }
    float getContentScaleFactor() const { return contentScaleFactor_; }
    /// Window pixel (origin top-left, y down) -> design point (origin lower-left, y up).
    Vec2 convertFrameToDesign(Vec2 windowPixel) const;
    /// Design space (y up) -> window pixels (y down), for the renderer.
    AffineTransform designToFrameTransform() const;

    // ---- Frame clock -------------------------------------------------------------------------
    /// Seconds between drawn frames (the backend reads it). Default 1/60.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    /// Frames stepped so far. During frame k (the k-th mainLoopStep) it reads k.
    uint64_t getTotalFrames() const { return totalFrames_; }
    /// Adds a hook that runs at the start of every frame; returns an id for removeFrameHook.
    /// A hook added during the hooks of a frame first runs in the next frame.
    int addFrameHook(std::function<void()> hook);
    void removeFrameHook(int id);
    /// Adds a hook that runs at the end of every frame, after the actions and call-backs (the
    /// frame trace); returns an id for removeEndOfFrameHook. Not run for frames not stepped.
    int addEndOfFrameHook(std::function<void()> hook);
    void removeEndOfFrameHook(int id);

    // ---- Scenes ------------------------------------------------------------------------------
    /// Makes `scene` the running scene at once (it enters the stage now). With a scene already
    /// running this behaves like replaceScene.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the start of the next frame (step 2 above). The director
    /// retains the scene until then; the last request of a frame wins.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }

    /// Pauses actions and scheduled call-backs of every node except those exempt from the pause
    /// (Node::setRunsWhileDirectorPaused); frame hooks, scene replacement and input go on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    /// The backend neither steps nor draws frames while the animation is stopped.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    /// Asks the backend to quit after the current frame.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

    // ---- Frame -------------------------------------------------------------------------------
    /// One fixed update of 1/60 s (see the order at the top of this file).
    void mainLoopStep();
    /// Draws the running scene (the backend clears and presents around it).
    void drawScene(Renderer& renderer);

    // ---- Services ----------------------------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    BackKeyDispatcher* getBackKeyDispatcher() const { return backKeyDispatcher_.get(); }
    KeyCommandDispatcher* getKeyCommandDispatcher() const { return keyCommandDispatcher_.get(); }

    /// Back to the state of a fresh process: the running and pending scenes leave the stage and
    /// are released, every action, call-back, hook and receiver is removed, the autorelease pool
    /// is drained, sizes and flags return to their defaults. Tests call it between cases; the
    /// backend calls it at shutdown.
    void reset();

private:
    Director();
    ~Director() = delete;
    void applyPendingScene();
    void setRunningScene(Scene* scene);

    struct FrameHook {
        int id;
        std::function<void()> hook;
        bool removed;
    };

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<BackKeyDispatcher> backKeyDispatcher_;
    std::unique_ptr<KeyCommandDispatcher> keyCommandDispatcher_;

    Size frameSize_;
    Size designSize_;
    ScalePolicy scalePolicy_ = ScalePolicy::StretchToFill;
    float contentScaleFactor_ = 1.f;
    double animationInterval_ = 1.0 / 60.0;
    uint64_t totalFrames_ = 0;

    std::vector<std::unique_ptr<FrameHook>> hooks_;
    std::vector<std::pair<int, std::function<void()>>> endOfFrameHooks_;
    int nextHookId_ = 1;
    bool runningHooks_ = false;

    Scene* runningScene_ = nullptr;  ///< retained
    Scene* nextScene_ = nullptr;     ///< retained
    bool paused_ = false;
    bool animating_ = true;
    bool ending_ = false;
};

}  // namespace tw
