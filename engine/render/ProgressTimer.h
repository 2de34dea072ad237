// ProgressTimer: shows part of a sprite's picture according to a percentage (0..100).
// Radial: a sweep that starts at 12 o'clock and turns clockwise about the midpoint (the HUD's
// extras timer). Bar: a rectangle that grows from the midpoint along the axes whose change rate
// is 1 (midpoint (0,0) with rate (1,0) fills from the left end, as the objectives bar does).
// The sprite is not a child: the timer draws the sprite's picture itself with the sprite's
// colour and opacity, combined with its own opacity.
#pragma once

#include <vector>  // std::vector

#include "engine/core/Node.h"              // Node
#include "engine/core/Ref.h"               // RefPtr
#include "engine/render/GeometryBuffer.h"  // GeometryBuffer

namespace tw {

class Sprite;

enum class ProgressTimerType { Radial, Bar };

class ProgressTimer : public Node {
public:
    /// A radial timer at 0 % showing `sprite`'s picture (retained). Null sprite: null.
    /// Anchor (0.5, 0.5), midpoint (0.5, 0.5), change rate (1, 1), content size = sprite's.
    static ProgressTimer* create(Sprite* sprite);
    bool init(Sprite* sprite);

    void setType(ProgressTimerType type);
    ProgressTimerType getType() const { return type_; }
    /// Clamped to 0..100; NaN is ignored.
    void setPercentage(float percent);
    float getPercentage() const { return percentage_; }
    /// Unit coordinates of the picture ((0,0) lower-left .. (1,1)); clamped.
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    /// Bar only: per axis, 1 = that axis grows with the percentage, 0 = always whole.
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    /// Radial only: sweep anticlockwise instead of clockwise.
    void setReverseDirection(bool reverse);
    bool isReverseDirection() const { return reverse_; }

    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);

    /// The shown region as unit-coordinate points: a triangle fan for radial timers, the
    /// rectangle's four corners (lower-left, lower-right, upper-right, upper-left) for bars.
    /// Empty when nothing shows.
    const std::vector<Vec2>& shownPolygon();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

    /// Use create(); public only so that createAndInit can construct it.
    ProgressTimer() = default;

private:
    void rebuild();

    RefPtr<Sprite> sprite_;
    ProgressTimerType type_ = ProgressTimerType::Radial;
    float percentage_ = 0.f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.f, 1.f};
    bool reverse_ = false;
    bool dirty_ = true;
    std::vector<Vec2> unitPoints_;
    std::vector<Vec2> worldPoints_;
    std::vector<Vec2> uvPoints_;
    GeometryBuffer geometry_;
};

}  // namespace tw
