// LayerColor: one coloured quad over the content rectangle.
#include "engine/render/LayerColor.h"

#include "engine/core/Director.h"    // Director::getWinSize
#include "engine/render/Renderer.h"  // Renderer::drawColoredQuad

namespace tw {

// Fills a layer's content rectangle with one flat colour. Both create calls end in init, which
// splits the colour into the node's tint and opacity, and draw joins them again using the
// displayed opacity.
LayerColor* LayerColor::create(Color4B color) {
    const Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    return createAndInit<LayerColor>(color, width, height);
}

bool LayerColor::init(Color4B color, float width, float height) {
    // The base layer is set up first; if that fails, no colour or size is applied.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    const Color3B c = getColor();
    const Size size = getContentSize();
    // The rectangle starts at the local origin, and the transform alone places it in the world.
    renderer.drawColoredQuad(Rect(0, 0, size.width, size.height), nodeToWorld,
                             Color4B(c.r, c.g, c.b, displayedOpacity));
}

}  // namespace tw
