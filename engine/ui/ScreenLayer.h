// ScreenLayer: the base of the game's screens and overlays. A screen is the layer of a scene
// (main menu, shop, ...); an overlay is opened over another screen (pause, continue, game over,
// help pages). The base gives both the same life:
//  - sprite sheets loaded by initScreen (so the subclass builds from them at once): shared ones
//    stay loaded for the screens that follow (the game's sheets are loaded once and reused);
//    private ones are released when it leaves the stage, unless another screen still holds them;
//  - the back key delivered to onBackKey while it is on the stage;
//  - an optional overlay name, which the frame trace lists while it is shown;
//  - modal overlays confine touches and the back key to themselves and swallow every touch
//    that none of their own items take, so nothing below reacts;
//  - overlays shown over a paused run keep their own actions and menus running
//    (setRunsWhileDirectorPaused).
// open() adds it to a parent; close() takes it off the stage, safely from its own menu
// call-backs (the dispatchers keep the receiver alive while its handler runs).
#pragma once

#include <functional>  // std::function
#include <string>      // std::string
#include <vector>      // std::vector

#include "engine/core/Layer.h"  // Layer

namespace tw {

class ScreenLayer : public Layer {
public:
    struct Options {
        std::string overlayName;          ///< non-empty: listed as an overlay by the trace
        std::vector<std::string> sheets;         ///< shared sheets, names without ".plist"
        std::vector<std::string> privateSheets;  ///< released when the last holder leaves
        bool modal = false;               ///< confine and swallow touches and the back key
        bool runsWhileDirectorPaused = false;
    };

    /// Set-up; call from a subclass's init before it builds its pictures. Always true.
    bool initScreen(const Options& options);

    /// Adds this layer to `parent` at drawing order `z` (it enters the stage with the parent).
    void open(Node* parent, int z);
    /// Removes this layer from its parent with clean-up and then runs the on-close call-back
    /// once. Safe from this layer's own handlers. Does nothing when it is not open.
    void close();
    bool isOpen() const { return getParent() != nullptr; }
    /// Called once after close() took the layer off its parent (not when its scene is replaced).
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

    /// Modal layers claim every touch that reaches them (their own menus see it first).
    bool onTouchBegan(const Touch& touch) override;
    /// Default: nothing (subclasses decide what back means for them).
    void onBackKey() override;

    void onEnter() override;
    void onExit() override;

    /// How many ScreenLayers on the stage hold the private sheet `sheet` now.
    static int sheetUsers(const std::string& sheet);

protected:
    ~ScreenLayer() override;

private:
    void holdSheets();
    void releaseSheets();

    std::vector<std::string> sheets_;
    std::vector<std::string> privateSheets_;
    std::function<void()> onClose_;
    bool sheetsHeld_ = false;
};

}  // namespace tw
