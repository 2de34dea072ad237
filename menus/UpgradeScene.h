// UpgradeScene: the upgrade shop's scene ("upgrade" in the trace): the background picture and
// one UpgradeLayer. Every purchase replaces it with a new one on the same page.
#pragma once

#include <optional>  // std::optional

#include "engine/core/Scene.h"  // tw::Scene
#include "engine/core/Types.h"  // tw::Vec2
#include "game/GameTypes.h"     // ObjectiveStatus

class UpgradeScene : public tw::Scene {
public:
    /// A set-up shop on `page` (kObjectiveStatusPowerUps or kObjectiveStatusExtras; any other
    /// value opens the power-up page), its list scrolled to `listOffset` when given (the
    /// rebuild after a purchase keeps the list where the player left it). Null when the layer
    /// cannot be built.
    static UpgradeScene* create(ObjectiveStatus page, std::optional<tw::Vec2> listOffset = std::nullopt);
    bool init(ObjectiveStatus page, std::optional<tw::Vec2> listOffset);

    /// Use create(); public only so that createAndInit can construct it.
    UpgradeScene() = default;
};
