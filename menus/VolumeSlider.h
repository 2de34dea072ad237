// VolumeSlider: a volume from 0 to 100 % in steps of 10, shown as the game's progress bar with a
// gold knob. It follows a finger or the mouse dragged along it (from the first touch on it), the
// mouse wheel over it (one step a notch), and the menu focus: Left and Right (arrows, D-pad,
// stick) step it while it is focused. It is a menu item, so the focus reaches it like any
// button; it takes its own touches before the menus do.
#pragma once

#include <functional>  // std::function

#include "engine/core/Touch.h"   // tw::TouchReceiver
#include "engine/ui/MenuItem.h"  // tw::MenuItem

namespace tw {
class ProgressTimer;
class Sprite;
}  // namespace tw

namespace menus {

class VolumeSlider : public tw::MenuItem, public tw::TouchReceiver {
public:
    static constexpr int kStep = 10;  ///< percent

    /// A slider showing `percent`; `onChange` gets every new value (a multiple of kStep) when
    /// the player moves it. Autoreleased.
    static VolumeSlider* create(int percent, std::function<void(int percent)> onChange);
    bool init(int percent, std::function<void(int percent)> onChange);

    int percent() const { return percent_; }
    /// Shows `percent` (stepped) without telling anyone.
    void setPercent(int percent);

    bool takeFocusStep(int step) override;
    bool onTouchBegan(const tw::Touch& touch) override;
    void onTouchMoved(const tw::Touch& touch) override;
    bool onScrollWheel(tw::Vec2 location, float notches) override;
    tw::Node* touchReceiverNode() override { return this; }
    void onEnter() override;
    void onExit() override;

    VolumeSlider() = default;  ///< use create()

private:
    /// Moves to the step nearest to the world point's x; tells when the value changed.
    void followPoint(tw::Vec2 worldPoint);
    void changeTo(int percent);

    std::function<void(int)> onChange_;
    int percent_ = 0;
    float wheelCarry_ = 0.f;  ///< fractions of a notch not yet turned into a step
    tw::ProgressTimer* fill_ = nullptr;  ///< children of the item
    tw::Sprite* knob_ = nullptr;
};

}  // namespace menus
