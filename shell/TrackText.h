// A run's track (run/daily/GhostTrack.h) as lines of a replay file, compact: the track is cut
// into spans of points that are all alive or all not; each span is one line
//     <alive 0|1> <points> <samples>
// where the samples are its points 0, 4, 8, ... and its last, in quarter points, written as
// base-64 digits of variable length (five bits a digit, the sixth says "more digits follow",
// the sign in the lowest bit): the first sample's x and y, then for each further sample the
// change of its x step (mostly 0: the cave scrolls evenly) and its y step. The points between
// samples are read back on a straight line between them, so a track read back lies within a
// quarter point of its samples and follows the character's curve between them closely. A
// five-minute track is about 10 KB.
#pragma once

#include <string>  // std::string

#include "run/daily/GhostTrack.h"  // run::Track

namespace trackText {

/// Points between two samples.
constexpr size_t kSampleEvery = 4;

/// The number of span lines of `track`, then the lines themselves (each ending in '\n').
size_t spanCount(const run::Track& track);
std::string spanLines(const run::Track& track);

/// Appends the points of one span line (without its '\n') to `track`, which stays below
/// `maxPoints`. False with `error` saying what is wrong.
bool readSpan(const std::string& line, size_t maxPoints, run::Track* track, std::string* error);

}  // namespace trackText
