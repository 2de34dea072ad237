// EngineDemo: the small scene the program shows until the game's own start-up takes over. It
// exercises the engine end to end: a sprite sheet drawn in code, a frame animation, a batch of
// sprites, an action sequence, mirrored and faded sprites, and a sprite that answers touches.
#pragma once

#include "engine/core/Application.h"  // Application

namespace tw {

class EngineDemo : public Application {
public:
    /// Picks the design size from the frame width (1024x768 from 768 pixels up, else 480x320),
    /// builds the demo sheet and runs the demo scene.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop and pauses the director.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace tw
