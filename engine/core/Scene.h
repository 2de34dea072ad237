// Scene: the root of a node tree that the director runs. Its size is the design size and its
// lower-left corner is the world origin.
#pragma once

#include "engine/core/Node.h"  // Node

namespace tw {

class Scene : public Node {
public:
    /// An empty scene covering the design area. Autoreleased.
    static Scene* create();
    bool init() override;

    Scene() = default;  ///< use create()

};

}  // namespace tw
