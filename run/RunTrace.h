// One JSON line describing the run on screen, written once per frame by the desktop glue's
// --trace option (debugging, replays and end-to-end tests).
#pragma once

#include <cstdint>  // uint64_t
#include <string>   // std::string

namespace run {

/// The running scene's state after frame `frame` as one JSON object (no newline): frame, scene
/// type, distance, score, coins, minutes, seconds, the character's position, flyState, running,
/// the power flags, the score multiplier, walls smashed and pick-ups taken, and the walls, coins
/// and pick-ups within the window's width with their counts by kind ("obstacleKinds": solid,
/// weak; "coinKinds": kinds 1-4; "pickUpKinds": speed burst, super rocket, bubble shield, tiny
/// mode, star). When no run is on screen the object holds only the frame and "scene": "other".
std::string traceLine(uint64_t frame);

/// Appends traceLine(current frame) and a newline to the --trace file, when one was given.
/// The file is opened on first use and kept for the process; a file that cannot be opened is
/// reported once and the trace is off.
void writeTraceLine();

/// Whether the program was started with --trace.
bool traceRequested();

}  // namespace run
