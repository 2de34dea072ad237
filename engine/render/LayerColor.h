// LayerColor: a layer that fills its rectangle (by default the whole design area) with one
// colour. The colour's alpha becomes the layer's opacity, which fades, blinks and cascades to
// children like any node's.
#pragma once

#include "engine/core/Layer.h"  // Layer

namespace tw {

class LayerColor : public Layer {
public:
    /// A layer of the design size filled with `color` (alpha = opacity).
    static LayerColor* create(Color4B color);
    /// The same with an explicit size in points.
    static LayerColor* create(Color4B color, float width, float height);
    bool init(Color4B color, float width, float height);
    using Layer::init;

    void changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }
    void changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

};

}  // namespace tw
