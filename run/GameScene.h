// GameScene: the scene of one run. Loads the cave sheets and holds the run's GameLayer.
#pragma once

#include "engine/core/Scene.h"  // tw::Scene
#include "game/GameTypes.h"    // SceneType

class GameLayer;

class GameScene : public tw::Scene {
public:
    /// A scene for a run of the given kind; null when set-up fails.
    static GameScene* create(SceneType type);
    bool init(SceneType type);
    void onEnter() override;
    void onExit() override;

    SceneType getSceneType() const { return sceneType; }
    /// The run's layer once the scene has entered the stage, else null.
    GameLayer* getGameLayer() const { return gameLayer; }

private:
    SceneType sceneType = kSceneTypeNormal;
    GameLayer* gameLayer = nullptr;  ///< child of the scene
};
