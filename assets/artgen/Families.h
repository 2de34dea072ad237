// The families of art. Each draws every picture of its kind for one device class into the
// output (and registers the physics shapes it owns).
#pragma once

#include <string>  // std::string

#include "assets/artgen/Output.h"  // Output, Canvas

namespace art {

void drawCharacters(Output& out);   ///< character sheet: flyers, flames, puffs, rocket flames, eyes
void drawCave(Output& out);         ///< cave sheets and the cave pieces' shapes
void drawRunObjects(Output& out);   ///< obstacles, broken walls, coins, pick-ups, run icons + shapes
void drawButtonsAndIcons(Output& out);  ///< buttonTexture: buttons, icons, bars, rows, boxes
void drawBackgrounds(Output& out);  ///< far cave (bgTexture) and the full-screen images
void drawHelpPages(Output& out);    ///< basics1..4, tutorial hints

// Pictures the help pages reuse, drawn by the families above into a canvas of any size.
void paintFlyer(Canvas& canvas, int type, double phase);  ///< flyer `type` at loop phase 0..1
void paintSolidObstacle(Canvas& canvas);
void paintWeakWall(Canvas& canvas);
void paintPowerUp(Canvas& canvas, int kind);             ///< kind 0..3 as "powerUp_<kind>.png"

/// Writes one labelled contact sheet per device class from the files already generated under
/// `resourcesDir` into `outDir`. Returns false on failure.
bool writeContactSheets(const std::string& resourcesDir, const std::string& outDir);

}  // namespace art
