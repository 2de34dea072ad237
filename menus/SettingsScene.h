// SettingsScene: the settings screen on its own ("settings" in the trace): the menus'
// background under a SettingsLayer.
#pragma once

#include "engine/core/Scene.h"  // tw::Scene

class SettingsScene : public tw::Scene {
public:
    static SettingsScene* create();
    bool init() override;
};
