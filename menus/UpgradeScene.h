// UpgradeScene: the upgrade shop's scene ("upgrade" in the trace): the background picture and
// one UpgradeLayer. Every purchase replaces it with a new one on the same page.
#pragma once

#include "engine/core/Scene.h"  // tw::Scene
#include "game/GameTypes.h"     // ObjectiveStatus

class UpgradeScene : public tw::Scene {
public:
    /// A set-up shop on `page` (kObjectiveStatusPowerUps or kObjectiveStatusExtras; any other
    /// value opens the power-up page). Null when the layer cannot be built.
    static UpgradeScene* create(ObjectiveStatus page);
    bool init(ObjectiveStatus page);

    /// Use create(); public only so that createAndInit can construct it.
    UpgradeScene() = default;
};
