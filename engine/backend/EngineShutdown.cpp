// Engine shutdown shared by the backends.
#include "engine/backend/EngineShutdown.h"

#include "engine/core/Director.h"            // Director::reset
#include "engine/core/Ref.h"                 // AutoreleasePool
#include "engine/render/SpriteFrameCache.h"  // SpriteFrameCache::removeAllSpriteFrames
#include "engine/render/TextureCache.h"      // TextureCache::removeAllTextures
#include "engine/ui/MenuFocus.h"             // MenuFocus::reset

namespace tw {

void shutDownEngine() {
    MenuFocus::getInstance().reset();  // it holds the focused button and its highlight
    Director::getInstance()->reset();
    SpriteFrameCache::getInstance().removeAllSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    AutoreleasePool::instance().drain();
}

}  // namespace tw
