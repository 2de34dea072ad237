// Scripted input for --input FILE: touches, keys and lifecycle events by frame number, so a run
// can be replayed exactly (headless or in a window).
//
// One event per line, '#' starts a comment, blank lines are ignored:
//     <frame> down <x> <y>      touch begins
//     <frame> move <x> <y>      touch moves
//     <frame> up [<x> <y>]      touch ends (where it last was when no position is given)
//     <frame> space-down        the thrust key (Space unless changed) pressed: a touch at
//                               the window centre
//     <frame> space-up          ... released
//     <frame> key-down <name>   a key of the keyboard pressed, by SDL's name for it (Space, P,
//                               W, Up, Return, Escape, F10, Left Shift, ...), with the meaning
//                               it has now (the player's thrust and pause keys included)
//     <frame> key-up <name>     ... released
//     <frame> back              the back key (Backspace, a controller's B)
//     <frame> pause             the pause key (P, a controller's Start): pause request
//     <frame> escape            Escape: the pause request in a run, the back key elsewhere
//     <frame> focus-up          menu focus: shown, or moved to the nearest button above
//     <frame> focus-down        ... below
//     <frame> focus-left        ... to the left
//     <frame> focus-right       ... to the right
//     <frame> press             Return: presses the focused button (shows the focus if hidden)
//     <frame> background        the application goes to the background
//     <frame> foreground        and comes back
//     <frame> wheel <x> <y> <n> the mouse wheel turned by n notches (fractions allowed, as from a
//                               touchpad) with the pointer at (x, y); n > 0 turns it away from
//                               the player, which shows what lies above in a list
//     <frame> text <string>     typed on the keyboard (to the text box that has it): the rest of
//                               the line after one space, as UTF-8, '#' included; the escapes
//                               \b (Backspace), \n (Return), \t, \\ and \xHH (one byte)
// Frames count from 1: an event of frame N is delivered just before the N-th update, after the
// events of earlier lines of the same frame. Lines need not be sorted; equal frames keep file
// order. A coordinate written with "px" (512px) is a window pixel, origin top-left, y down, as
// in a screenshot; any other number is a fraction of the window, origin lower-left, y up, as in
// the game's layout (0.5 0.15 = centre, near the bottom) and in the frame trace's touchables
// (letterboxed, the picture is a part of the window: take its buttons' places from the trace).
#pragma once

#include <cstdint>  // uint64_t
#include <string>   // std::string
#include <vector>   // std::vector

#include "engine/core/Types.h"  // Vec2, Size

namespace tw {

struct ScriptCoordinate {
    float value = 0.f;
    bool pixels = false;  ///< window pixel (y down) rather than a fraction (y up)
};

struct ScriptEvent {
    enum class Kind {
        Down, Move, Up, SpaceDown, SpaceUp, Back, Pause, Escape,
        FocusUp, FocusDown, FocusLeft, FocusRight, Press, Background, Foreground, Wheel, Text, KeyDown, KeyUp
    };
    uint64_t frame = 1;
    Kind kind = Kind::Down;
    bool hasPosition = false;
    ScriptCoordinate x, y;
    float notches = 0.f;  ///< Wheel only: > 0 away from the player
    std::string text;     ///< Text: the keys typed, escapes decoded ('\b' Backspace, '\n' Return);
                          ///< KeyDown, KeyUp: the key's name

    /// The position in window pixels (origin top-left, y down) for a window of `window` pixels.
    Vec2 windowPixel(Size window) const;
};

class InputScript {
public:
    /// Parses script text; `name` appears in the error. False with `error` =
    /// "<name>:<line>: <problem>" at the first bad line.
    bool parse(const std::string& text, const std::string& name, std::string* error);
    /// Reads and parses a file (a plain path given by the user). One "INPUT: ..." log line on
    /// success or failure.
    bool load(const std::string& path);

    const std::vector<ScriptEvent>& events() const { return events_; }
    /// Events of `frame`, in order; advances an internal cursor, so frames must be asked for in
    /// increasing order (each frame's events are returned once).
    std::vector<ScriptEvent> takeEventsFor(uint64_t frame);

private:
    std::vector<ScriptEvent> events_;  // sorted by frame, stable
    size_t cursor_ = 0;
};

}  // namespace tw
