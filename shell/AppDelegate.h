// AppDelegate: the game's application object. The platform glue creates it once the drawing
// surface exists; its handlers launch the game and freeze and thaw it around the background.
#pragma once

#include <string>  // std::string
#include <vector>  // std::vector

#include "engine/core/Application.h"  // tw::Application

class AppDelegate : public tw::Application {
public:
    AppDelegate() = default;
    /// Writes pending profile values (the glue destroys the application when the game quits).
    ~AppDelegate() override;

    /// Decides the device class from the director's frame width, hands the resource directories
    /// to the file lookup, sets the design size (stretched to fill, content scale 1), writes the
    /// first-run defaults, sets the 1/60 s frame interval, preloads every sound and runs the first
    /// scene. Always returns true.
    bool applicationDidFinishLaunching() override;
    /// Marks a run on screen for pausing, stops the frame loop, pauses music, effects and the
    /// director, and writes pending profile values.
    void applicationDidEnterBackground() override;
    /// Restarts the frame loop, resumes the music, lets the music control decide on the theme,
    /// and resumes the effects and the director (unless the director was already paused when
    /// the game went away: a pause screen keeps the run standing).
    void applicationWillEnterForeground() override;

    /// The ordered directories searched for a resource name: the class-specific part, then
    /// "sounds", "Resources", "CommonPlist", "Fonts".
    static std::vector<std::string> resourceDirectories(bool hdClass);
    /// Every sound preloaded at launch, in preload order; the first is the theme music.
    static const std::vector<std::string>& preloadedSounds();

private:
    bool directorPausedBefore_ = false;  ///< the director was paused when the game went away
};
