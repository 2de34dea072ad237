// A solid wall must leave the character a way past it. Walls are placed at a height drawn
// without regard to the cave, and where the wavy cave narrows, a wall near the middle of the
// lane can leave less than the character above it and below it: a death nobody could avoid.
// Such a wall (with the other walls of its pattern) is moved up or down, as little as will
// do, before it scrolls into view. A wall that leaves a way anywhere in the lane stays where
// its pattern put it.
#pragma once

namespace run {

/// A vertical stretch, in points (low <= high).
struct Span {
    float low, high;
};

/// Writes the free stretches of `lane` (from the floor's top to the ceiling's bottom) left by
/// the `count` spans `inTheWay`, lowest first, into `out` (at most `most`); returns how many.
int freeStretches(Span lane, const Span* inTheWay, int count, Span* out, int most);

/// The widest free stretch of `lane` left by `inTheWay`. 0 when nothing is free.
float widestFreeStretch(Span lane, const Span* inTheWay, int count);

/// The most walls a column counts: those of the pattern that moves and the others, together.
constexpr int kColumnWalls = 9;

/// One pattern's column of the lane, as the character passing it meets it.
struct WallColumn {
    Span lane;           ///< floor top and ceiling bottom over the column
    const Span* walls;   ///< what the pattern's walls close (a bobbing wall: all it sweeps meanwhile); they move together
    int wallCount;
    const Span* others;  ///< other walls closing parts of the same column; they stay
    int otherCount;
};

/// How far to move the pattern's walls (points, up positive) so that the column keeps a free
/// stretch of at least `passage` points: 0 when it has one already, else the fewest whole
/// points (down before up at the same distance) that open one; 0 when no move gives one (the
/// lane itself is too narrow).
float passageShift(const WallColumn& column, float passage);

/// The offsets from its lowest point (0 .. `rise` points) that a bobbing wall takes between
/// `fromFrame` and `toFrame` frames from now (0 <= fromFrame <= toFrame), starting at `offset`,
/// rising or falling, at `perFrame` points a frame and turning at 0 and `rise`.
Span bobSweep(float offset, bool rising, float rise, float perFrame, int fromFrame, int toFrame);

}  // namespace run
