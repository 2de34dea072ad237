// ScoresScene: the local high scores and lifetime statistics, over the "bg.png" background.
#pragma once

#include "engine/core/Scene.h"  // tw::Scene

class ScoresScene : public tw::Scene {
public:
    /// The scene with its background and its ScoresLayer (autoreleased), showing the scores
    /// page, or the statistics page when `statsPage`.
    static ScoresScene* create(bool statsPage = false);
    bool init(bool statsPage);
};
