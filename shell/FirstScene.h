// The scene the game shows first after launch.
#pragma once

namespace tw {
class Scene;
}

/// Loads the menu sprite sheets ("character", "bgTexture", "buttonTexture") and creates the
/// first scene (autoreleased), or null when it cannot be created.
tw::Scene* createFirstScene();
