// ObjectiveScene: the objectives screen's scene ("objectives" in the trace): the background
// picture and one ObjectiveLayer, opened on the active page.
#pragma once

#include "engine/core/Scene.h"  // tw::Scene

class ObjectiveScene : public tw::Scene {
public:
    /// A set-up objectives screen on the active page; null when the layer cannot be built.
    static ObjectiveScene* create();
    bool init() override;

    /// Use create(); public only so that createAndInit can construct it.
    ObjectiveScene() = default;
};
