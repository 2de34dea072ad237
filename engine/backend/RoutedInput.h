// RoutedInput: what the input router hands to the game, after the keyboard's and controllers'
// meaning has been decided (the player's thrust and pause keys, Up as thrust or focus): touches
// in design points, the back key, the pause request, menu focus, typed text, the lifecycle and
// the display toggles. Every such call goes through deliver(), so a tap (the run's recorder) sees
// exactly what reached the game, and a replay feeds the same calls back in the same order.
#pragma once

#include <cstdint>     // uint8_t
#include <functional>  // std::function
#include <string>      // std::string

#include "engine/core/Types.h"  // Vec2

namespace tw {

struct RoutedInput {
    /// The words are the replay file's (see kindName: "down", "move", "up", "wheel", "back",
    /// "pause", "focus-hide", ...); never renumber or rename.
    enum class Kind : uint8_t {
        TouchBegan,   ///< id, at (design points)
        TouchMoved,   ///< id, at
        TouchEnded,   ///< id, at
        Wheel,        ///< at, amount (notches, > 0 away from the player)
        Back,         ///< the back key
        Pause,        ///< the pause request (the result tells whether a screen took it)
        FocusHide,    ///< a pointer hid the menu focus
        FocusShow,
        FocusMove,    ///< id = MenuFocus::Direction
        FocusPress,   ///< the result tells whether a button was pressed
        Background,   ///< the application left the foreground
        Foreground,
        Text,         ///< text typed to the box that has the keyboard
        Backspace,
        Return,
        KeyCaptured,  ///< text = the key's SDL name, offered to a key capture (result: taken)
        Fullscreen,   ///< fullscreen on / off (id 1 / 0)
        Letterbox,    ///< letterbox on / off (id 1 / 0)
        TextDismissed,  ///< the text box that has the keyboard lets it go (Escape)
    };
    static constexpr int kKindCount = 19;

    Kind kind = Kind::Back;
    int id = 0;
    Vec2 at;
    float amount = 0.f;
    std::string text;

    /// The word for `kind` ("down", "move", "up", then the kind's name in lower case with '-'
    /// between words: "key-captured") and back; false for an unknown word.
    static const char* kindName(Kind kind);
    static bool kindFromName(const std::string& name, Kind* kind);

    /// Who delivers: the router for live input, a replay for recorded input.
    enum class Source { Live, Replay };

    /// Tells the tap, then performs `input` (touch dispatcher, back key, key commands, menu focus,
    /// text input, application lifecycle, desktop preferences). Returns the performer's answer
    /// where it has one (Pause taken, FocusPress pressed, KeyCaptured taken), else true. While
    /// live input is held off (a replay plays) a Live input does nothing and returns false.
    static bool deliver(const RoutedInput& input, Source source = Source::Live);

    /// The one observer of everything delivered (null to remove). Called before the input acts,
    /// so a tap that starts recording inside an input's effect does not see that input.
    using Tap = std::function<void(const RoutedInput&)>;
    static void setTap(Tap tap);

    /// A feed called by the backends once before every update, after the frame's scripted input
    /// (a replay delivers its recorded input there). Null to remove.
    using Feed = std::function<void()>;
    static void setFeed(Feed feed);
    static void runFeed();

    /// Holds the player's own input off (a replay plays) or lets it through again.
    static void holdLiveInput(bool hold);
    static bool liveInputHeld();
};

}  // namespace tw
