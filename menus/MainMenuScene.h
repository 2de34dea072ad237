// MainMenuScene: the hub of the game. Every visit builds a fresh scene; entering the stage does
// the profile housekeeping of a menu visit (theme on, first objectives offered, the menu's sheets,
// no upgrade level below 1) and then adds the one MainMenuLayer.
#pragma once

#include "engine/core/Scene.h"  // tw::Scene

class MainMenuScene : public tw::Scene {
public:
    /// A ready scene (autoreleased); the caller makes it the next running scene.
    static MainMenuScene* create();
    bool init() override;
    void onEnter() override;

    /// Loads the sheets "character", "bgTexture" and "buttonTexture" (the run's pictures live
    /// there too) and stores level 1 for every upgrade level that reads 0, then flushes. Part of
    /// every menu entry; a run started without the menu (--start game) calls it itself.
    static void loadSheetsAndRaiseUpgradeLevels();
};
