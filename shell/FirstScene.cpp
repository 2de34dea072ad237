// The first scene after launch. The main menu is not part of the game yet, so start-up loads the
// sheets the menu would load and shows an empty stage.
#include "shell/FirstScene.h"

#include "engine/core/Scene.h"  // tw::Scene
#include "profile/Utility.h"    // Utility::addSpriteSheet

tw::Scene* createFirstScene() {
    for (const char* sheet : {"character", "bgTexture", "buttonTexture"})
        Utility::addSpriteSheet(sheet);
    return tw::Scene::create();
}
