// Scale9Sprite: a picture stretched to any size by nine slices. The four corners keep their
// size, the edges stretch along one axis and the centre along both, so a rounded box keeps
// its rounded corners at any size. Used as the background of the edit box.
#pragma once

#include "engine/core/Node.h"              // Node
#include "engine/core/Ref.h"               // RefPtr
#include "engine/render/GeometryBuffer.h"  // GeometryBuffer

namespace tw {

class SpriteFrame;

class Scale9Sprite : public Node {
public:
    /// Slices `frame` (retained) with cap insets of a third of its size on every side.
    /// Null frame: null. Content size = the frame's size; anchor (0.5, 0.5).
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// The frame `name` from the sprite-frame cache; null (logged by the cache) when unknown.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    bool init(SpriteFrame* frame);

    /// Cap insets in points from each edge: left, right, top, bottom. Negative values are 0.
    void setCapInsets(float left, float right, float top, float bottom);
    /// The drawn size (same as setContentSize).
    void setPreferredSize(Size size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

    /// Use create(); public only so that createAndInit can construct it.
    Scale9Sprite() = default;

private:
    RefPtr<SpriteFrame> frame_;
    float left_ = 0.f, right_ = 0.f, top_ = 0.f, bottom_ = 0.f;  ///< points of the frame
    GeometryBuffer geometry_;
};

}  // namespace tw
