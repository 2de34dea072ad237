// Animate: maps elapsed frames to animation frames (rule in the header).
#include "engine/actions/Animate.h"

#include "engine/actions/Animation.h"   // Animation
#include "engine/core/Log.h"            // logLine
#include "engine/render/Sprite.h"       // Sprite::setSpriteFrame
#include "engine/render/SpriteFrame.h"  // SpriteFrame

namespace tw {

// Plays the frames of an Animation on a Sprite. init() fixes the number of units (frames times
// loops) and the duration, start() keeps the sprite's current frame and shows unit 0, and each
// update() picks a unit from the elapsed frames. At the end, or when cut short, the kept frame
// returns if the animation asks for it.
Animate* Animate::create(Animation* animation) { return createAndInit<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation || animation->getFrames().empty()) {
        logLine("ANIMATION: cannot animate %s", animation ? "an animation without frames" : "a missing animation");
        return false;
    }
    animation_ = animation;
    units_ = static_cast<uint32_t>(animation->getFrames().size() * animation->getLoops());
    return initWithDuration(animation->getDuration());
}

void Animate::start(Node* target) {
    ActionInterval::start(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_) return;
    originalFrame_ = sprite_->getSpriteFrame();
    showUnit(0);
}

void Animate::update(float progress) {
    if (!sprite_) return;
    const uint32_t frames = frameCount();
    const uint32_t e = elapsedFrames();
    if (progress >= 1.f || e >= frames) {
        if (animation_->getRestoreOriginalFrame() && originalFrame_) sprite_->setSpriteFrame(originalFrame_.get());
        else showUnit(units_ - 1);
        return;
    }
    // Integer arithmetic, widened to 64 bits so the product cannot overflow. With 4 units over 12
    // frames, e = 4 gives 3 * 4 / 12 = unit 1.
    showUnit(static_cast<uint32_t>((static_cast<uint64_t>(e - 1) * units_) / frames));
}

void Animate::stop() {
    // Once the action is done, update() has already chosen the final frame.
    if (sprite_ && !isDone() && animation_->getRestoreOriginalFrame() && originalFrame_)
        sprite_->setSpriteFrame(originalFrame_.get());
    ActionInterval::stop();
}

void Animate::showUnit(uint32_t unit) {
    const auto& frames = animation_->getFrames();
    // The modulo wraps units of later loops: unit 5 of 4 frames shows frame 1.
    sprite_->setSpriteFrame(frames[unit % frames.size()].get());
}

}  // namespace tw
