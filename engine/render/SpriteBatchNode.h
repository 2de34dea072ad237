// SpriteBatchNode: a parent for sprites that all show the same texture (a sheet), so the whole
// group is drawn in one batch. Children keep their own z order, transforms, colour and opacity.
#pragma once

#include <string>  // std::string

#include "engine/core/Node.h"  // Node
#include "engine/core/Ref.h"   // RefPtr

namespace tw {

class Texture;

class SpriteBatchNode : public Node {
public:
    /// A batch for the image `fileName` (loaded through the texture cache). `capacity` is how
    /// many children to reserve room for. Null when the image is missing (logged).
    static SpriteBatchNode* create(const std::string& fileName, int capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture* texture, int capacity = 29);
    bool init(Texture* texture, int capacity);

    Texture* getTexture() const { return texture_.get(); }

    /// Only sprites of this batch's texture (or empty sprites without a texture) may be added;
    /// anything else is refused, with one "SPRITEBATCH: ..." log line per batch.
    void addChild(Node* child, int z, int tag) override;
    using Node::addChild;

private:
    RefPtr<Texture> texture_;
    bool reportedRefusal_ = false;
};

}  // namespace tw
