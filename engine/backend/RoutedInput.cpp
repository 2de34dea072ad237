// RoutedInput: the one door from the input router (and a replay) into the game's dispatchers.
#include "engine/backend/RoutedInput.h"

#include <cstring>  // std::strcmp
#include <utility>  // std::move

#include "engine/core/Application.h"           // Application::getInstance
#include "engine/core/BackKeyDispatcher.h"     // BackKeyDispatcher::dispatchBackKey
#include "engine/core/Director.h"              // Director: dispatchers
#include "engine/core/KeyCommandDispatcher.h"  // KeyCommandDispatcher, KeyCommand
#include "engine/core/TouchDispatcher.h"       // TouchDispatcher
#include "engine/input/Controls.h"             // KeyCapture
#include "engine/input/TextInput.h"            // TextInput
#include "engine/io/DesktopSettings.h"         // DesktopPreferences (display toggles)
#include "engine/ui/MenuFocus.h"               // MenuFocus

namespace tw {
namespace {

// Passes routed input through one function to the part of the engine that acts on it.
// RoutedInput::deliver first drops live input while it is held off, then shows the input to the
// tap, then lets perform call the matching dispatcher or singleton. The tap, the feed and the hold
// flag live in one Hooks object shared by the whole program, so setting a new tap or feed replaces
// the one before.
struct Hooks {
    RoutedInput::Tap tap;
    RoutedInput::Feed feed;
    bool liveHeld = false;
};

Hooks& hooks() {
    // Built on first use, so a call made during static initialisation elsewhere still finds it
    // ready.
    static Hooks state;
    return state;
}

// Indexed by the value of Kind, so the order must follow the enum exactly; a new kind needs its
// word here at the same position and a larger kKindCount.
const char* const kNames[RoutedInput::kKindCount] = {
    "down",        "move",        "up",          "wheel",    "back",      "pause",
    "focus-hide",  "focus-show",  "focus-move",  "focus-press", "background", "foreground",
    "text",        "backspace",   "return",      "key-captured", "fullscreen", "letterbox",
    "text-dismissed"};

bool perform(const RoutedInput& input) {
    Director* director = Director::getInstance();
    using Kind = RoutedInput::Kind;
    switch (input.kind) {
        case Kind::TouchBegan: director->getTouchDispatcher()->touchBegan(input.id, input.at); return true;
        case Kind::TouchMoved: director->getTouchDispatcher()->touchMoved(input.id, input.at); return true;
        case Kind::TouchEnded: director->getTouchDispatcher()->touchEnded(input.id, input.at); return true;
        case Kind::Wheel: director->getTouchDispatcher()->scrollWheel(input.at, input.amount); return true;
        case Kind::Back: director->getBackKeyDispatcher()->dispatchBackKey(); return true;
        case Kind::Pause: return director->getKeyCommandDispatcher()->dispatch(KeyCommand::Pause);
        case Kind::FocusHide: MenuFocus::getInstance().hide(); return true;
        case Kind::FocusShow: MenuFocus::getInstance().show(); return true;
        case Kind::FocusMove:
            // id is a plain int, so it is checked before the cast; a value outside the directions
            // is refused without moving the focus.
            if (input.id < 0 || input.id > static_cast<int>(MenuFocus::Direction::Right)) return false;
            MenuFocus::getInstance().move(static_cast<MenuFocus::Direction>(input.id));
            return true;
        case Kind::FocusPress: return MenuFocus::getInstance().press();
        case Kind::Background:
            // Without an application there is no one to tell, but the input still counts as
            // delivered.
            if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
            return true;
        case Kind::Foreground:
            if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
            return true;
        case Kind::Text: TextInput::deliverText(input.text); return true;
        case Kind::Backspace: TextInput::deliverBackspace(); return true;
        case Kind::Return: TextInput::deliverReturn(); return true;
        case Kind::TextDismissed: TextInput::detach(TextInput::focused()); return true;
        case Kind::KeyCaptured: return KeyCapture::offer(input.text);
        case Kind::Fullscreen:
            // Any id other than 0 means on.
            DesktopPreferences::getInstance().change([&input](DesktopSettings& s) { s.fullscreen = input.id != 0; });
            return true;
        case Kind::Letterbox:
            DesktopPreferences::getInstance().change([&input](DesktopSettings& s) { s.letterbox = input.id != 0; });
            return true;
    }
    // Reached only by a value outside the enum, since each kind returns above.
    return false;
}

}  // namespace

const char* RoutedInput::kindName(Kind kind) {
    const int index = static_cast<int>(kind);
    // A cast can give a Kind a number outside the list; the bounds keep it from indexing past the
    // table.
    return index >= 0 && index < kKindCount ? kNames[index] : "";
}

bool RoutedInput::kindFromName(const std::string& name, Kind* kind) {
    for (int i = 0; i < kKindCount; ++i) {
        if (name == kNames[i]) {
            *kind = static_cast<Kind>(i);
            return true;
        }
    }
    return false;
}

bool RoutedInput::deliver(const RoutedInput& input, Source source) {
    Hooks& state = hooks();
    // Held input returns before the tap, so a recorder does not see input that never reached the
    // game. Replay input is not held back.
    if (source == Source::Live && state.liveHeld) return false;
    if (state.tap) state.tap(input);
    return perform(input);
}

void RoutedInput::setTap(Tap tap) { hooks().tap = std::move(tap); }
void RoutedInput::setFeed(Feed feed) { hooks().feed = std::move(feed); }

void RoutedInput::runFeed() {
    // Calling an empty std::function throws, so running without a feed needs this test.
    if (hooks().feed) hooks().feed();
}

void RoutedInput::holdLiveInput(bool hold) { hooks().liveHeld = hold; }
bool RoutedInput::liveInputHeld() { return hooks().liveHeld; }

}  // namespace tw
