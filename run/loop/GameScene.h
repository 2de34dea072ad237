// GameScene: the scene of one run. Loads the cave sheets and holds the run's GameLayer.
#pragma once

#include <functional>  // std::function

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

    /// What the floors above the run add to every run when its layer has been created: the HUD
    /// at drawing order 10, the objectives tracker, the flow's listener (installed once by
    /// start-up; the run knows none of them). Called from the scene's entry, after the layer
    /// was added. Null: nothing is attached (tests of the bare run).
    using Attachment = std::function<void(GameScene& scene, GameLayer& layer)>;
    static void setAttachment(Attachment attach);

private:
    SceneType sceneType = kSceneTypeNormal;
    GameLayer* gameLayer = nullptr;  ///< child of the scene
};
