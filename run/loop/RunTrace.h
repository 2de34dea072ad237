// The run's fields of the frame trace (see engine/backend/FrameTrace.h for the line around
// them): debugging, replays and end-to-end tests read them.
#pragma once

#include <string>  // std::string

class GameLayer;

namespace run {

/// Appends the run's fields to a trace line, each as `,"key":value`: scene type, distance,
/// score, coins, minutes, seconds, squeezes, the character's position, flyState, running, the
/// power flags, the score multiplier, walls smashed, pick-ups taken, touches begun in the run
/// (taps), and the walls, coins and pick-ups within the window's width with their counts by
/// kind ("obstacleKinds": solid, weak; "coinKinds": kinds 1-4; "pickUpKinds": speed burst,
/// super rocket, bubble shield, tiny mode, star); in a help run also helpStep, helpPageShown
/// and helpPlaying.
void appendRunTraceFields(const GameLayer& layer, std::string& json);

}  // namespace run
