// Scene: a root node the size of the design area.
#include "engine/core/Scene.h"

#include "engine/core/Director.h"  // design size

namespace tw {

Scene* Scene::create() { return createAndInit<Scene>(); }

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return Node::init();
}

}  // namespace tw
