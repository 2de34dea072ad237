// MainMenuScene: the hub of the game. Every visit builds a fresh scene; entering the stage does
// the profile housekeeping of a menu visit (theme on, first objectives offered, the menu's sheets,
// no upgrade level below 1) and then adds the one MainMenuLayer.
#pragma once

#include "engine/core/Scene.h"  // tw::Scene

class MainMenuLayer;

class MainMenuScene : public tw::Scene {
public:
    /// A ready scene (autoreleased); the caller makes it the next running scene. `pickedRow`
    /// 0-3 shows that carousel row as the player's pick, as a tap to it would (the menu the idle
    /// demo returns to); -1, the default, is the fresh menu at character 0.
    static MainMenuScene* create(int pickedRow = -1);
    bool init() override;
    void onEnter() override;

    /// The carousel row the player picked on this menu (0-3), or -1 before any tap or layer.
    int pickedRow() const;

    /// Loads the sheets "character", "bgTexture" and "buttonTexture" (the run's pictures live
    /// there too) and stores level 1 for every upgrade level that reads 0, then flushes. Part of
    /// every menu entry; a run started without the menu (--start game) calls it itself.
    static void loadSheetsAndRaiseUpgradeLevels();

private:
    int pickedRowAtEntry_ = -1;
    MainMenuLayer* layer_ = nullptr;  ///< child, from the entry on
};
