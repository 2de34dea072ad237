// AboutScene: the about screen over the "bg.png" background.
#pragma once

#include "engine/core/Scene.h"  // tw::Scene

class AboutScene : public tw::Scene {
public:
    /// The scene with its background and its AboutLayer (autoreleased).
    static AboutScene* create();
    bool init() override;
};
