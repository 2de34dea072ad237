// The first scene after launch. The main menu is not part of the game yet, so start-up loads the
// sheets the menu would load and goes straight into a normal run.
#include "shell/FirstScene.h"

#include "profile/Utility.h"  // Utility::addSpriteSheet
#include "run/GameScene.h"    // GameScene
#include "game/GameTypes.h"  // kSceneTypeNormal

tw::Scene* createFirstScene() {
    for (const char* sheet : {"character", "bgTexture", "buttonTexture"})
        Utility::addSpriteSheet(sheet);
    // What entering the menu does for the profile: no power-up plays below level 1.
    Utility::raiseUnsetUpgradeLevels();
    return GameScene::create(kSceneTypeNormal);
}
