// Move, rotate, scale, blink, fade and wait: each maps progress (0, 1] onto its target.
#include "engine/actions/IntervalActions.h"

#include <cmath>    // std::fmod, std::lround
#include <cstdint>  // uint64_t

#include "engine/core/Node.h"  // Node

namespace tw {
namespace {
// Changes a node's position, rotation, scale, visibility or opacity as progress grows. Each init
// stores the goal and leaves the duration to initWithDuration; start runs the base class's start
// first and then captures what the run needs from the node; update turns progress into a new
// value. The "To" kinds and ScaleBy compute from the captured start, so they overwrite changes
// made meanwhile, while MoveBy and RotateBy add only what is still owed since their last update.
// Blink counts whole frames instead of using progress.
float lerp(float from, float to, float t) { return from + (to - from) * t; }
}  // namespace

// ---- MoveTo / MoveBy -------------------------------------------------------------------------

MoveTo* MoveTo::create(float seconds, Vec2 position) { return createAndInit<MoveTo>(seconds, position); }

bool MoveTo::init(float seconds, Vec2 position) {
    end_ = position;
    return initWithDuration(seconds);
}

void MoveTo::start(Node* target) {
    ActionInterval::start(target);
    start_ = target->getPosition();
}

void MoveTo::update(float progress) {
    // The last frame lands exactly on the end point.
    if (progress >= 1.f) target_->setPosition(end_);
    else target_->setPosition(Vec2(lerp(start_.x, end_.x, progress), lerp(start_.y, end_.y, progress)));
}

MoveBy* MoveBy::create(float seconds, Vec2 delta) { return createAndInit<MoveBy>(seconds, delta); }

bool MoveBy::init(float seconds, Vec2 delta) {
    delta_ = delta;
    return initWithDuration(seconds);
}

void MoveBy::start(Node* target) {
    ActionInterval::start(target);
    // Each run must start with nothing applied. With 100 left over from an earlier run, a first
    // update wanting 10 would move the node by -90.
    applied_ = Vec2();
}

void MoveBy::update(float progress) {
    // Only the difference from the last update is added: with a delta of 100, progress 0.25 and
    // then 0.5 add 25 and 25, and a position set in between is kept.
    const Vec2 wanted = delta_ * progress;
    target_->setPosition(target_->getPosition() + (wanted - applied_));
    applied_ = wanted;
}

// ---- RotateTo / RotateBy ---------------------------------------------------------------------

RotateTo* RotateTo::create(float seconds, float degrees) { return createAndInit<RotateTo>(seconds, degrees); }

bool RotateTo::init(float seconds, float degrees) {
    end_ = degrees;
    return initWithDuration(seconds);
}

void RotateTo::start(Node* target) {
    ActionInterval::start(target);
    // Both remainders keep the sign of their dividend, so diff_ lies between -360 and 360 before
    // the corrections bring it to -180..180. From 350 to 10 the difference is -340, which becomes
    // +20, and the node ends at 370, the same angle as 10. A difference of exactly 180 either way
    // is left alone.
    start_ = std::fmod(target->getRotation(), 360.f);
    diff_ = std::fmod(end_ - start_, 360.f);
    if (diff_ > 180.f) diff_ -= 360.f;
    if (diff_ < -180.f) diff_ += 360.f;
}

void RotateTo::update(float progress) { target_->setRotation(start_ + diff_ * progress); }

RotateBy* RotateBy::create(float seconds, float degrees) { return createAndInit<RotateBy>(seconds, degrees); }

bool RotateBy::init(float seconds, float degrees) {
    delta_ = degrees;
    return initWithDuration(seconds);
}

void RotateBy::start(Node* target) {
    ActionInterval::start(target);
    // Cleared for the same reason as in MoveBy: a repeated run would otherwise first undo the turn
    // of the run before.
    applied_ = 0.f;
}

void RotateBy::update(float progress) {
    const float wanted = delta_ * progress;
    target_->setRotation(target_->getRotation() + (wanted - applied_));
    applied_ = wanted;
}

// ---- ScaleTo / ScaleBy -----------------------------------------------------------------------

ScaleTo* ScaleTo::create(float seconds, float scale) { return createAndInit<ScaleTo>(seconds, scale, scale); }

ScaleTo* ScaleTo::create(float seconds, float scaleX, float scaleY) {
    return createAndInit<ScaleTo>(seconds, scaleX, scaleY);
}

bool ScaleTo::init(float seconds, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(seconds);
}

void ScaleTo::start(Node* target) {
    ActionInterval::start(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float progress) {
    // At full progress the end value is set directly, because from + (to - from) can miss it by a
    // rounding error.
    target_->setScaleX(progress >= 1.f ? endX_ : lerp(startX_, endX_, progress));
    target_->setScaleY(progress >= 1.f ? endY_ : lerp(startY_, endY_, progress));
}

ScaleBy* ScaleBy::create(float seconds, float factor) { return createAndInit<ScaleBy>(seconds, factor, factor); }

ScaleBy* ScaleBy::create(float seconds, float factorX, float factorY) {
    return createAndInit<ScaleBy>(seconds, factorX, factorY);
}

bool ScaleBy::init(float seconds, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    return initWithDuration(seconds);
}

void ScaleBy::start(Node* target) {
    ActionInterval::start(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleBy::update(float progress) {
    // The goal is the captured scale times the factor: from 2 with factor 1.5 the scale heads for
    // 3 and is 2.5 halfway. Of two ScaleBy actions on one node, the one updated last in a frame
    // wins.
    target_->setScaleX(lerp(startX_, startX_ * factorX_, progress));
    target_->setScaleY(lerp(startY_, startY_ * factorY_, progress));
}

// ---- Blink -----------------------------------------------------------------------------------

Blink* Blink::create(float seconds, unsigned times) { return createAndInit<Blink>(seconds, times); }

bool Blink::init(float seconds, unsigned times) {
    // With zero times, halfSlice would stay 0 and the node would be hidden until the last frame,
    // so init refuses it.
    if (times == 0) return false;
    times_ = times;
    return initWithDuration(seconds);
}

void Blink::start(Node* target) {
    ActionInterval::start(target);
    target->beginBlink();
    blinking_ = true;
}

void Blink::update(float progress) {
    if (progress >= 1.f) {
        finishBlink();
        return;
    }
    // Whole-frame arithmetic: frame e (1..N) lies in half-slice floor((e-1) * 2 * times / N);
    // even half-slices are hidden. 10 blinks in 60 frames: 3 frames hidden, 3 shown, 10 times.
    const uint64_t frame = elapsedFrames() - 1;
    // The product is computed in 64 bits because frame is uint64_t. When the slices do not divide
    // evenly, hidden frames get the surplus: 2 blinks in 10 frames give half-slices
    // 0,0,0,1,1,2,2,2,3,3, though the last frame goes to finishBlink instead.
    const uint64_t halfSlice = frame * 2 * times_ / frameCount();
    target_->setVisible(halfSlice % 2 == 1);
}

void Blink::finishBlink() {
    // Only a blink under way has a visibility to give back, and only once.
    if (!blinking_) return;
    blinking_ = false;
    target_->endBlink();
}

void Blink::stop() {
    // Gives the visibility back when the action is cut short; after a full run blinking_ is
    // already false and this does nothing. It uses target_, so it runs before the base class's
    // stop.
    finishBlink();
    ActionInterval::stop();
}

// ---- Fades -----------------------------------------------------------------------------------

FadeTo* FadeTo::create(float seconds, uint8_t opacity) { return createAndInit<FadeTo>(seconds, opacity); }

bool FadeTo::init(float seconds, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(seconds);
}

void FadeTo::start(Node* target) {
    ActionInterval::start(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float progress) {
    // Rounds to the nearest step: halfway from 0 to 255 is 127.5, which becomes 128. The clamp
    // keeps the cast from wrapping a value outside 0..255.
    const long value = std::lround(lerp(start_, end_, progress));
    target_->setOpacity(static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value));
}

// There is no init of its own here: the inherited FadeTo::init receives 255 as the end value.
FadeIn* FadeIn::create(float seconds) { return createAndInit<FadeIn>(seconds, uint8_t(255)); }

FadeOut* FadeOut::create(float seconds) { return createAndInit<FadeOut>(seconds, uint8_t(0)); }

// ---- DelayTime -------------------------------------------------------------------------------

DelayTime* DelayTime::create(float seconds) { return createAndInit<DelayTime>(seconds); }

bool DelayTime::init(float seconds) { return initWithDuration(seconds); }

// Nothing to change on the node; the frame count held by ActionInterval does the waiting.
void DelayTime::update(float) {}

}  // namespace tw
