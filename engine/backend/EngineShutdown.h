// What both backends do when the program ends: scenes, actions and caches go, in an order in
// which nothing refers to a freed object.
#pragma once

namespace tw {

/// Drops the menu focus, resets the director (scenes leave the stage and are released), empties
/// the sprite-frame and texture caches and drains the autorelease pool. Call before destroying
/// the renderer.
void shutDownEngine();

}  // namespace tw
