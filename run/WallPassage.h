// A solid wall must leave the character a way through. Walls are placed at a height drawn
// without regard to the cave, and where the wavy cave narrows, a wall near the middle of the
// lane can leave less than the character above it and below it; and a wall that leaves room
// only high up, right after one that leaves room only low down, can be out of reach of the
// character's flight. Both are deaths nobody could avoid. Such a wall is moved up or down, as
// little as will do, before it scrolls into view. Walls that leave a reachable way are never
// touched.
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

/// One wall's column of the lane, as the character passing it meets it.
struct WallColumn {
    Span lane;               ///< floor top and ceiling bottom over the column
    Span wall;               ///< what the wall closes (for a bobbing wall: all it sweeps meanwhile)
    const Span* others;      ///< other walls closing parts of the same column (at most 8)
    int otherCount;
    /// The heights the character's centre can be at as it meets the column, as far as the lane
    /// just before and just after it lets it (a step of the ceiling or the floor right beside a
    /// wall cannot be flown around in the few frames between); unbounded when not measured.
    Span approach{-1e9f, 1e9f};
};

/// How far to move the wall (points, up positive) so that its column keeps a free stretch of at
/// least `passage` points in which the character's centre (`radius` from either edge) can be
/// at a height within the column's approach and inside one of the `arrivalCount` spans
/// `arrivals` (the heights it can reach from the way through the wall before; none: any
/// height will do). 0 when the wall already
/// leaves such a way, and 0 when no move of up to the lane's height can give one.
float passageShift(const WallColumn& column, float passage, float radius, const Span* arrivals, int arrivalCount);

/// The offsets from its lowest point (0 .. `rise` points) that a bobbing wall takes between
/// `fromFrame` and `toFrame` frames from now (0 <= fromFrame <= toFrame), starting at `offset`,
/// rising or falling, at `perFrame` points a frame and turning at 0 and `rise`.
Span bobSweep(float offset, bool rising, float rise, float perFrame, int fromFrame, int toFrame);

/// How far the character's centre can move up or down in `frames` frames of flight from a
/// standstill, when each frame adds `stepGrowth` points to the step.
inline float flightReach(float frames, float stepGrowth) {
    return frames <= 0.f ? 0.f : 0.5f * stepGrowth * frames * (frames + 1.f);
}

}  // namespace run
