// Where the character flew in a run, kept so that a later run can show it as a ghost: one point
// per frame of the run's loop (RunState::loopFrames, the run's own clock, which stands still
// while a death waits for the continue offer or the pause screen shows), the character's place
// in the cave (x: points scrolled since the run began plus its x on screen; y: its y on screen)
// and whether it was alive. A death ends a life; a continue starts the next one.
//
// GhostPath says how the ghost looks at each frame of the run that shows it: it follows the
// points frame by frame; where a life ends it fades out over kFadeFrames at the place of the
// death (which scrolls away with the cave), and after a continue it fades in again.
#pragma once

#include <cstddef>  // size_t
#include <vector>   // std::vector

namespace run {

struct TrackPoint {
    float x = 0.f;  ///< points: the cave scrolled so far plus the character's x on screen
    float y = 0.f;  ///< points: the character's y on screen
    bool alive = true;  ///< false: no live character here (a death, or none flying)
};

/// The points of a run, the n-th after the run's loop ran n + 1 times.
using Track = std::vector<TrackPoint>;

/// At most an hour of the run's loop is kept; a longer run's track stops there.
constexpr size_t kMaxTrackPoints = 60u * 60u * 60u;

/// The flight a ghost shows: the track of a best attempt and the character that flew it.
struct GhostRun {
    int character = 0;  ///< CharacterType 0-3
    Track track;
};

/// How the ghost looks at one frame.
struct GhostLook {
    bool shown = false;
    float x = 0.f;        ///< cave points, as TrackPoint::x
    float y = 0.f;
    float opacity = 0.f;  ///< 0-1, times the ghost's own see-through opacity
};

class GhostPath {
public:
    /// Frames over which the ghost fades out at a death and in after a continue.
    static constexpr int kFadeFrames = 30;

    /// `track` must outlive the path.
    explicit GhostPath(const Track& track);

    /// The ghost after `loopFrames` frames of the showing run's loop (0: before its first).
    GhostLook at(int loopFrames) const;

private:
    struct Life {
        size_t first = 0, last = 0;  ///< indices of its first and last alive point
    };
    GhostLook pointAt(size_t index, float opacity) const;

    const Track& track_;
    std::vector<Life> lives_;
};

}  // namespace run
