// VolumeSlider: the bar, the knob and the three ways of moving it.
#include "menus/VolumeSlider.h"

#include <algorithm>  // std::clamp
#include <cmath>      // std::lround

#include "engine/core/Director.h"         // tw::Director (the touch dispatcher)
#include "engine/core/TouchDispatcher.h"  // tw::TouchDispatcher, kMenuTouchPriority
#include "engine/render/ProgressTimer.h"  // tw::ProgressTimer
#include "engine/render/Sprite.h"         // tw::Sprite
#include "screens/ScreenKit.h"            // screens::frameSprite

namespace menus {
namespace {

// Before the menus, so a drag that starts on the slider is the slider's.
constexpr int kSliderTouchPriority = tw::kMenuTouchPriority - 1;
// Where the fill and the knob's travel lie in the bar picture (its rim is outside).
constexpr float kTravelStart = 0.06f, kTravelEnd = 0.94f;

}  // namespace

VolumeSlider* VolumeSlider::create(int percent, std::function<void(int)> onChange) {
    return tw::createAndInit<VolumeSlider>(percent, std::move(onChange));
}

bool VolumeSlider::init(int percent, std::function<void(int)> onChange) {
    if (!tw::MenuItem::init(nullptr)) return false;
    onChange_ = std::move(onChange);
    tw::Sprite* bar = screens::frameSprite("bar_1.png");
    const tw::Size size = bar->getContentSize();
    // The item takes the size of the bar picture; setPercent and followPoint both measure the
    // knob's travel against it, so it must be set before the first setPercent.
    setContentSize(size);
    bar->setPosition(tw::Vec2(0.5f * size.width, 0.5f * size.height));
    addChild(bar, 0);
    // The fill is optional: without its frame fill_ stays null, and setPercent then moves just the
    // knob.
    if (tw::Sprite* fill = tw::Sprite::createWithSpriteFrameName("bar_2.png")) {
        fill_ = tw::ProgressTimer::create(fill);
        fill_->setType(tw::ProgressTimerType::Bar);
        fill_->setMidpoint(tw::Vec2(0, 0));  // fills from its left end
        fill_->setBarChangeRate(tw::Vec2(1, 0));
        fill_->setPosition(tw::Vec2(0.5f * size.width, 0.545f * size.height));
        addChild(fill_, 1);
    }
    knob_ = screens::frameSprite("sliderKnob.png");
    addChild(knob_, 2);
    // Uses setPercent rather than changeTo, so showing the starting value doesn't call onChange.
    // The knob must exist by now.
    setPercent(percent);
    return true;
}

void VolumeSlider::setPercent(int percent) {
    // Adding half a step before the integer division rounds to the nearest ten: 44 gives 49 / 10 *
    // 10 = 40, 45 gives 50. The clamp then holds a step past either end at 0 or 100.
    percent_ = std::clamp((percent + kStep / 2) / kStep * kStep, 0, 100);
    if (fill_) fill_->setPercentage(static_cast<float>(percent_));
    const tw::Size size = getContentSize();
    const float travel = kTravelStart + (kTravelEnd - kTravelStart) * percent_ / 100.f;
    knob_->setPosition(tw::Vec2(travel * size.width, 0.5f * size.height));
}

// Compares after rounding and clamping, so a step up at 100 or a drag within the same ten makes no
// call.
void VolumeSlider::changeTo(int percent) {
    const int before = percent_;
    setPercent(percent);
    if (percent_ != before && onChange_) onChange_(percent_);
}

bool VolumeSlider::takeFocusStep(int step) {
    changeTo(percent_ + step * kStep);
    return true;
}

void VolumeSlider::followPoint(tw::Vec2 worldPoint) {
    const tw::Vec2 local = convertToNodeSpace(worldPoint);
    const float width = getContentSize().width;
    if (width <= 0.f) return;
    // The inverse of the travel in setPercent. With a width of 200, x = 78 gives (0.39 - 0.06) /
    // 0.88 = 0.375, which rounds to 40. Points beyond the travel clamp to 0 or 100.
    const float along = (local.x / width - kTravelStart) / (kTravelEnd - kTravelStart);
    changeTo(static_cast<int>(std::lround(std::clamp(along, 0.f, 1.f) * 100.f / kStep)) * kStep);
}

bool VolumeSlider::onTouchBegan(const tw::Touch& touch) {
    if (!isEnabled() || !containsWorldPoint(touch.getLocation())) return false;
    followPoint(touch.getLocation());
    return true;
}

// No hit test here, so a drag that began on the bar keeps control after leaving it.
void VolumeSlider::onTouchMoved(const tw::Touch& touch) { followPoint(touch.getLocation()); }

bool VolumeSlider::onScrollWheel(tw::Vec2 location, float notches) {
    if (!isEnabled() || !containsWorldPoint(location)) return false;
    wheelCarry_ += notches;
    // Small scrolls add up: three of 0.4 make 1.2, which moves one step and carries 0.2 over.
    const int steps = static_cast<int>(wheelCarry_);  // whole notches, towards zero
    wheelCarry_ -= static_cast<float>(steps);
    if (steps != 0) changeTo(percent_ + steps * kStep);
    return true;
}

void VolumeSlider::onEnter() {
    tw::MenuItem::onEnter();
    tw::Director::getInstance()->getTouchDispatcher()->addReceiver(this, kSliderTouchPriority, true);
}

void VolumeSlider::onExit() {
    // Undoes the registration made in onEnter, so the dispatcher doesn't keep a pointer to an item
    // that has left the scene.
    tw::Director::getInstance()->getTouchDispatcher()->removeReceiver(this);
    tw::MenuItem::onExit();
}

}  // namespace menus
