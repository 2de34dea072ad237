// RunRecording: everything a normal run needs to be played again exactly, and its file format.
// A run is deterministic: the same start (random generators, tag counters, character, profile,
// window, thrust mode) and the same input at the same frames give the same run, frame by frame.
// Beside what the run needs, the file keeps where the character flew (the daily ghost shows it
// in a later run) and, for a run that showed a ghost, the ghost's own flight, so that the run
// plays back with the same ghost.
//
// The file is text, one item a line, bytes after the last line's "end " word excluded:
//     thrustwick-replay 2                      format version
//     rules <game version> <16 hex digits>     the game's rules (RulesIdentity.h)
//     window <width> <height> <hd|normal>      the window in pixels and its device class
//     display <hold|toggle> <0|1>              thrust mode, letterbox
//     autopilot <0|1>                          the run flew itself (--autopilot)
//     character <0-3>                          the character flown
//     daily <YYYY-MM-DD|->                     the day of a daily run; "-": not a daily run
//     random <hex> <hex>                       the game's and the particles' generator states
//     tags <scenery> <pick-ups> <obstacles> <coins>   the next tag of each counter
//     started <frame>                          the recording process's frame before the run's first
//     frames <count>                           the run's length in frames
//     score <points>                           the run's score at its last frame
//     profile <bytes>                          then that many bytes: the whole profile as a plist
//     events <count>                           then one line per input, in delivery order:
//         <frames> <kind> [arguments]          frames since the input before (the first: since
//                                              the run's start); an input of run frame n is
//                                              delivered before the run's update n + 1
//         down|move|up <id> <x> <y>            a touch, design points
//         wheel <x> <y> <notches>     focus-move <0-3 up,down,left,right>
//         fullscreen|letterbox <0|1>  text|key-captured <hex bytes>   others: none
//     track <points> <spans>                   then <spans> lines: the character's flight, a
//                                              point per frame of the run's loop (TrackText.h)
//     ghost <character> <points> <spans>       then <spans> lines: the ghost the run showed;
//                                              "ghost -" when it showed none
//     end <16 hex digits>                      FNV-1a 64 of every byte before "end "
// Numbers are decimal, reals with 9 significant digits (a float read back is the same float).
// Version 1 files (no daily, track or ghost lines) are still read: they play as before, as runs
// that are not daily ones and leave no ghost.
#pragma once

#include <cstdint>  // uint64_t
#include <memory>   // std::shared_ptr
#include <string>   // std::string
#include <vector>   // std::vector

#include "engine/backend/RoutedInput.h"  // tw::RoutedInput
#include "engine/io/Value.h"             // tw::ValueMap
#include "run/daily/GhostTrack.h"         // run::Track, run::GhostRun

struct RunRecording {
    static constexpr int kFormatVersion = 2;
    /// The oldest version still read.
    static constexpr int kOldestReadVersion = 1;
    /// A file larger than this is not a replay (a five-minute run is a few tens of KB).
    static constexpr size_t kReadCap = 8u << 20;

    struct Input {
        uint64_t frame = 0;  ///< run-relative: delivered before the run's update frame + 1 (the
                             ///< file holds the difference to the input before)
        tw::RoutedInput input;
    };

    std::string rules;  ///< "<game version> <hash>"
    int windowWidth = 0;
    int windowHeight = 0;
    bool hdClass = false;
    bool thrustToggles = false;
    bool letterbox = false;
    bool autopilot = false;
    int character = 0;
    std::string daily;  ///< the day ("YYYY-MM-DD") of a daily run; empty for any other run
    uint64_t randomState = 0;
    uint64_t particleState = 0;
    int sceneryTag = 0, pickUpTag = 0, obstacleTag = 0, coinTag = 0;
    uint64_t startedAfter = 0;  ///< the recording process's frame count at the run's start
    uint64_t frames = 0;        ///< the run's length in updates
    int score = 0;              ///< the score at the run's last frame
    tw::ValueMap profile;
    std::vector<Input> inputs;
    run::Track track;  ///< where the character flew (at most run::kMaxTrackPoints points)
    /// The ghost the run showed (the day's best attempt when it started), or null.
    std::shared_ptr<const run::GhostRun> ghost;

    /// The file's bytes.
    std::string toText() const;
    /// Reads a file's bytes. False with `error` saying what is wrong ("truncated: ...",
    /// "damaged: ...", "format version 7, this game reads 1-2"). `rules` is read before the check
    /// of the content, so a refusal can name both.
    static bool fromText(const std::string& text, RunRecording* out, std::string* error);
};

/// FNV-1a, 64 bits, continuing from `hash` (start with kFnvOffset).
constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
uint64_t fnv1a64(const std::string& bytes, uint64_t hash = kFnvOffset);
/// 16 lower-case hex digits.
std::string hex64(uint64_t value);
