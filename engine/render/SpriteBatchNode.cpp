// SpriteBatchNode: texture check on add; drawing rides on the renderer's batching, which sends
// consecutive quads of one texture in a single call.
#include "engine/render/SpriteBatchNode.h"

#include "engine/core/Log.h"             // logLine
#include "engine/render/Sprite.h"        // Sprite::getTexture
#include "engine/render/Texture.h"       // Texture::path
#include "engine/render/TextureCache.h"  // TextureCache::addImage

namespace tw {

SpriteBatchNode* SpriteBatchNode::create(const std::string& fileName, int capacity) {
    Texture* texture = TextureCache::getInstance().addImage(fileName);
    return texture ? createWithTexture(texture, capacity) : nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, int capacity) {
    return createAndInit<SpriteBatchNode>(texture, capacity);
}

bool SpriteBatchNode::init(Texture* texture, int capacity) {
    if (!Node::init() || !texture) return false;
    texture_ = texture;
    (void)capacity;  // children live in the node's own vector; nothing to reserve up front
    return true;
}

void SpriteBatchNode::addChild(Node* child, int z, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    // An empty sprite (its frame was missing from a sheet that failed to load, already logged)
    // draws nothing and breaks no batch: it is taken in silently.
    if (sprite && (sprite->getTexture() == texture_.get() || !sprite->getTexture())) {
        Node::addChild(child, z, tag);
        return;
    }
    // A sprite of another sheet: a frame name found in the wrong sheet, after a bad or missing
    // sheet file. Refused, once said per batch; never an abort.
    if (!reportedRefusal_) {
        reportedRefusal_ = true;
        logLine("SPRITEBATCH: refused a child that is not a sprite of %s", texture_->path().c_str());
    }
}

}  // namespace tw
