// Actions that change a node over a number of frames: move, rotate, scale, blink, fade and wait.
// Durations are in seconds and become whole frames as described in engine/core/Action.h.
// Every create() returns an autoreleased action.
#pragma once

#include <cstdint>  // uint8_t

#include "engine/core/Action.h"  // ActionInterval
#include "engine/core/Types.h"      // Vec2

namespace tw {

/// Moves the node in a straight line to `position` (parent space).
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float seconds, Vec2 position);
    bool init(float seconds, Vec2 position);
    void start(Node* target) override;
    /// The point of the next run (a move kept for reuse, run again towards another point).
    void setEndPosition(Vec2 position) { end_ = position; }

protected:
    void update(float progress) override;

private:
    Vec2 end_;
    Vec2 start_;
};

/// Moves the node by `delta`. Relative: it adds its share each frame, so it combines with other
/// moves and with positions the game sets meanwhile.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float seconds, Vec2 delta);
    bool init(float seconds, Vec2 delta);
    void start(Node* target) override;

protected:
    void update(float progress) override;

private:
    Vec2 delta_;
    Vec2 applied_;
};

/// Turns the node to `degrees` (clockwise) along the shorter way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float seconds, float degrees);
    bool init(float seconds, float degrees);
    void start(Node* target) override;

protected:
    void update(float progress) override;

private:
    float end_ = 0.f;
    float start_ = 0.f;
    float diff_ = 0.f;
};

/// Turns the node by `degrees` (positive: clockwise). Relative, like MoveBy.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float seconds, float degrees);
    bool init(float seconds, float degrees);
    void start(Node* target) override;

protected:
    void update(float progress) override;

private:
    float delta_ = 0.f;
    float applied_ = 0.f;
};

/// Scales the node to the given factors.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float seconds, float scale);
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    bool init(float seconds, float scaleX, float scaleY);
    void start(Node* target) override;

protected:
    void update(float progress) override;

private:
    float endX_ = 1.f, endY_ = 1.f;
    float startX_ = 1.f, startY_ = 1.f;
};

/// Multiplies the node's scale by the given factors (from its scale when the action starts).
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float seconds, float factor);
    static ScaleBy* create(float seconds, float factorX, float factorY);
    bool init(float seconds, float factorX, float factorY);
    void start(Node* target) override;

protected:
    void update(float progress) override;

private:
    float factorX_ = 1.f, factorY_ = 1.f;
    float startX_ = 1.f, startY_ = 1.f;
};

/// Blinks `times` times: in each of `times` equal slices of the frames the node is hidden for
/// the first half and shown for the second (10 times in 1 s: 3 frames hidden, 3 shown). At the
/// end (or when stopped) the visibility it had at the start is restored; of blinks that overlap
/// on one node, the last to end restores what the node had before the first began.
class Blink : public ActionInterval {
public:
    static Blink* create(float seconds, unsigned times);
    bool init(float seconds, unsigned times);
    void start(Node* target) override;
    void stop() override;

protected:
    void update(float progress) override;

private:
    void finishBlink();

    unsigned times_ = 1;
    bool blinking_ = false;  ///< started and not yet ended: the node's blink count holds this one
};

/// Fades the node's opacity from its value at the start to `opacity`.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float seconds, uint8_t opacity);
    bool init(float seconds, uint8_t opacity);
    void start(Node* target) override;

protected:
    void update(float progress) override;

private:
    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

/// FadeTo 255 (from the current opacity).
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float seconds);
};

/// FadeTo 0 (from the current opacity).
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float seconds);
};

/// Does nothing for its duration (a wait inside a sequence).
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float seconds);
    bool init(float seconds);

protected:
    void update(float progress) override;
};

}  // namespace tw
