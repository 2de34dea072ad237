// The game's sounds, each synthesised from scratch. Effects return raw mono samples at
// kSampleRate; SoundGen.cpp sets their level and edges and encodes them.
#pragma once

#include "assets/soundgen/Dsp.h"

namespace soundgen {

// Effects (raw level; lengths in the comments of Effects.cpp).
Mono buttonClick();
Mono coinCollection();
Mono ouch();
Mono shrinkPower();
Mono powerUpLaunch();
Mono rockCollision();
Mono boing();
Mono dieCharacter();
Mono fireworks();
Mono hitGrass();
Mono specialCollection();
Mono registerChing();
Mono powerUpJingleOne();
Mono powerUpJingleTwo();
Mono continueFanfare();
Mono counterTick();
Mono backPaddle();
Mono backPackThrust();

/// The looping theme: one whole loop, left and right channels of equal length.
void gameTheme(Mono& left, Mono& right);

/// Seconds in one loop of the theme.
double gameThemeSeconds();

}  // namespace soundgen
