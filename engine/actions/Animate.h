// Animate: plays an Animation on a sprite, one frame of the list after the other.
//
// Timing on the 60 Hz clock: the action lasts N = max(1, round(units × delay × 60)) frames,
// units = frames × loops. In its e-th step (e = 1..N, the first in the update after runAction)
// it shows unit floor((e − 1) × units / N), and in its last step the last unit. With a delay
// of 0.05 s (3 frames) every frame of the list stays on screen for exactly 3 updates.
#pragma once

#include "engine/core/Action.h"  // ActionInterval
#include "engine/core/Ref.h"        // RefPtr

namespace tw {

class Animation;
class SpriteFrame;
class Sprite;

class Animate : public ActionInterval {
public:
    /// Null (logged) when `animation` is null or has no frames. Autoreleased.
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }

    /// The target must be a Sprite; on any other node the action only waits out its time.
    void start(Node* target) override;
    void stop() override;

protected:
    void update(float progress) override;

private:
    void showUnit(uint32_t unit);

    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;              ///< the target as a sprite (not retained: it runs us)
    RefPtr<SpriteFrame> originalFrame_;     ///< shown again at the end when the animation asks
    uint32_t units_ = 0;
};

}  // namespace tw
