// What the desktop's keys and game controllers do, fed as real SDL events: thrust keys, the pause
// key and Escape in a run and on a menu, the back key, fullscreen, letterbox, Ctrl+Q; and a
// (virtual) controller plugged in, thrusting with A and the right trigger, B as back, Start as
// pause, the D-pad moving the menu focus, and letting go of its thrust when it is pulled out.
#include <gtest/gtest.h>

#include <SDL.h>  // SDL_Event, virtual joysticks

#include <string>  // std::string

#include "engine/backend/InputRouter.h"         // InputRouter
#include "engine/backend/sdl/SdlEvents.h"       // SdlEvents, WindowControls
#include "engine/input/Controls.h"              // KeyCapture
#include "engine/io/DesktopSettings.h"          // DesktopPreferences
#include "engine/render/LayerColor.h"           // LayerColor (button pictures)
#include "engine/ui/Menu.h"                     // Menu
#include "engine/ui/MenuFocus.h"                // MenuFocus
#include "engine/ui/MenuItem.h"                 // MenuItemSprite
#include "tests/engine/core/CoreTestSupport.h"  // test::EngineTest

namespace tw {
namespace {

// "(" and ")" a touch, "p" a pause request, "b" the back key.
class Recorder : public Layer {
public:
    // A run and a menu differ here in the pause request alone. With `isRun` false the layer is not
    // asked to pause, which is what lets Escape fall through to the back key.
    static Recorder* create(bool isRun, std::string* log) {
        auto* layer = createAndInit<Recorder>();
        layer->log_ = log;
        layer->setTouchEnabled(true);
        layer->setBackKeyEnabled(true);
        layer->setPauseRequestEnabled(isRun);
        return layer;
    }
    // The comma operator appends first and then yields true as the result; the same form serves
    // onPauseRequest.
    bool onTouchBegan(const Touch&) override { return *log_ += "(", true; }
    void onTouchEnded(const Touch&) override { *log_ += ")"; }
    void onBackKey() override { *log_ += "b"; }
    bool onPauseRequest() override { return *log_ += "p", true; }

private:
    std::string* log_ = nullptr;
};

class FakeWindow : public WindowControls {
public:
    void windowMovedOrResized() override {}
    Size windowSize() override { return Size(480, 320); }
    std::string* log = nullptr;
};

// Builds a key event from keycode and modifiers alone. The scancode is not filled in, so these
// tests cover keys told apart by `sym`.
SDL_Event key(Uint32 type, SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    return e;
}

// The layer, the preferences observer and the menu button write to one shared string, so a test
// can compare both what happened and in which order.
class SdlEventsTest : public test::EngineTest {
protected:
    // "F" and "L": fullscreen and letterbox switched in the desktop preferences.
    void SetUp() override {
        EngineTest::SetUp();
        window.log = &log;
        // The preferences are a singleton: the reset gives the test the defaults instead of what
        // an earlier one changed.
        DesktopPreferences::getInstance().reset();
        // Compares with the values seen last, so a change to some other setting logs nothing. F11
        // and Alt+Return in one test give an "F" each, as the second switches back what the first
        // switched. The callback holds `this` and must not run once the fixture is gone.
        DesktopPreferences::getInstance().addObserver([this](const DesktopSettings& now) {
            if (now.fullscreen != fullscreen) log += "F";
            if (now.letterbox != letterbox) log += "L";
            fullscreen = now.fullscreen;
            letterbox = now.letterbox;
        });
    }
    void TearDown() override {
        // Focus and capture live outside the scene. Left over, a shown focus would change what
        // keys and buttons do in the next test, and a pending capture would swallow its first key.
        MenuFocus::getInstance().hide();
        KeyCapture::cancel();
        DesktopPreferences::getInstance().reset();
        EngineTest::TearDown();
    }
    // Presses and releases `code`; returns what happened.
    std::string tap(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        // Cleared first, so the result holds the effects of this tap alone. The key-down must
        // return true, meaning the program goes on; a quitting key such as Ctrl+Q returns false
        // and is therefore sent without tap().
        log.clear();
        EXPECT_TRUE(events.handle(key(SDL_KEYDOWN, code, mod)));
        events.handle(key(SDL_KEYUP, code, mod));
        return log;
    }
    void addMenu() {
        auto item = MenuItemSprite::create(LayerColor::create(Color4B(9, 9, 9, 255), 60, 30), nullptr,
                                           [this](Node*) { log += "!"; });
        item->setPosition(Vec2(-150, 100));  // away from the centre, where thrust keys touch
        scene->addChild(Menu::create({item}));
    }
    std::string log;
    FakeWindow window;
    InputRouter input;
    // Takes references to `input` and `window`. Members are built in the order of declaration, so
    // both have to stand above it.
    SdlEvents events{input, window};
    bool fullscreen = false, letterbox = false;
};

TEST_F(SdlEventsTest, KeysInARun) {
    scene->addChild(Recorder::create(true, &log));
    const struct { SDL_Keycode code; Uint16 mod; const char* does; } keys[] = {
        {SDLK_SPACE, KMOD_NONE, "()"}, {SDLK_w, KMOD_NONE, "()"},    {SDLK_UP, KMOD_NONE, "()"},
        {SDLK_p, KMOD_NONE, "p"},      {SDLK_ESCAPE, KMOD_NONE, "p"}, {SDLK_BACKSPACE, KMOD_NONE, "b"},
        {SDLK_F11, KMOD_NONE, "F"},    {SDLK_RETURN, KMOD_LALT, "F"}, {SDLK_F10, KMOD_NONE, "L"},
    };
    for (const auto& k : keys) EXPECT_EQ(tap(k.code, k.mod), k.does) << SDL_GetKeyName(k.code);
    EXPECT_FALSE(events.handle(key(SDL_KEYDOWN, SDLK_q, KMOD_LCTRL))) << "Ctrl+Q quits";
    EXPECT_TRUE(events.handle(key(SDL_KEYDOWN, SDLK_q))) << "q alone does not";
}

TEST_F(SdlEventsTest, ChangedKeysReplaceTheOldOnesAndACaptureTakesAnyKey) {
    scene->addChild(Recorder::create(true, &log));
    // Space and P lose their meaning once other keys are chosen, but W goes on thrusting: it does
    // not depend on the chosen key.
    DesktopPreferences::getInstance().change([](DesktopSettings& s) {
        s.thrustKey = "Left Shift";
        s.pauseKey = "O";
    });
    const struct { SDL_Keycode code; const char* does; } keys[] = {
        {SDLK_LSHIFT, "()"}, {SDLK_SPACE, ""}, {SDLK_o, "p"}, {SDLK_p, ""}, {SDLK_w, "()"},
    };
    for (const auto& k : keys) EXPECT_EQ(tap(k.code), k.does) << SDL_GetKeyName(k.code);

    std::string captured;
    // The capture gets the key's name, not its code, in the same form the settings use. It ends
    // with the first key, so the second F10 switches the letterbox again.
    KeyCapture::begin([&captured](const std::string& name) { captured = name; });
    EXPECT_EQ(tap(SDLK_F10), "") << "a captured key has no other meaning";
    EXPECT_EQ(captured, "F10");
    EXPECT_EQ(tap(SDLK_F10), "L") << "the capture took one key only";
}

// The order of the taps matters. Up leaves the focus shown, and Return needs that focus to press
// the button; Escape and Space are tried before it, while no focus is there.
TEST_F(SdlEventsTest, KeysOnAMenu) {
    scene->addChild(Recorder::create(false, &log));
    addMenu();
    EXPECT_EQ(tap(SDLK_ESCAPE), "b") << "nothing pauses on a menu: Escape is the back key";
    EXPECT_EQ(tap(SDLK_SPACE), "") << "no thrust, so no tap on whatever sits at the centre";
    EXPECT_EQ(tap(SDLK_UP), "") << "Up shows the focus instead of thrusting";
    EXPECT_TRUE(MenuFocus::getInstance().isShown());
    EXPECT_EQ(tap(SDLK_RETURN), "!") << "Return presses the focused button";
}

TEST_F(SdlEventsTest, AGameControllerPluggedInAndPulledOut) {
    // SDL reads this hint while it starts, so it must be set before SDL_InitSubSystem. Without it
    // SDL may install its own SIGINT and SIGTERM handlers in the test process.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    scene->addChild(Recorder::create(true, &log));
    // With the full SDL counts of axes and buttons, the virtual device's indices match the
    // SDL_CONTROLLER_* constants used below. The result is a device index, negative on failure.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // Setting a virtual button or axis merely stores the value; the update turns it into events,
    // and the loop then hands these to the code under test.
    auto pump = [this] {
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) events.handle(e);
    };
    // The first pump delivers the plugging in, upon which the controller is opened.
    // SDL_JoystickFromInstanceID finds opened joysticks only, so looking it up earlier would give
    // null.
    pump();
    ASSERT_EQ(events.controllerCount(), 1u) << "hot-plugged controller opened";
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);
    auto button = [&](SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0);
        pump();
    };
    log.clear();
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(log, "()") << "A thrusts while no focus is shown";
    log.clear();
    button(SDL_CONTROLLER_BUTTON_B, true);
    button(SDL_CONTROLLER_BUTTON_B, false);
    button(SDL_CONTROLLER_BUTTON_START, true);
    button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_EQ(log, "bp") << "B is back, Start pauses";
    log.clear();
    // Virtual axes run -32768..32767; SDL reports a trigger as 0..32767 of that range.
    auto trigger = [&](int reported) {
        // Stretches the trigger's range to the whole axis: 30000 becomes 27232, 12000 becomes
        // -8768 and 0 becomes -32768. The largest value, 32767, becomes 32766 and still fits
        // Sint16.
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, static_cast<Sint16>(reported * 2 - 32768));
        pump();
    };
    trigger(30000);
    EXPECT_EQ(log, "(") << "the right trigger holds a thrust";
    // The release point must lie below 12000. With one threshold for both directions, a trigger
    // resting near it would begin and end touches in quick turns.
    trigger(12000);
    EXPECT_EQ(log, "(") << "half way back it still holds (no flutter at the threshold)";
    trigger(0);
    EXPECT_EQ(log, "()");
    // The menu is added only after the thrust checks, because A thrusts only while no focus is
    // shown.
    addMenu();
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 30000);  // pushed down
    pump();
    EXPECT_TRUE(MenuFocus::getInstance().isShown()) << "the stick moves (here: shows) the focus";
    MenuFocus::getInstance().hide();
    // The thrust is begun anew and its "(" cleared away, so the ")" expected below can come from
    // nothing but the unplugging.
    trigger(30000);
    log.clear();
    SDL_JoystickDetachVirtual(device);
    pump();
    EXPECT_EQ(events.controllerCount(), 0u);
    EXPECT_EQ(log, ")") << "a pulled controller lets go of its thrust";

    // Handed over directly, since SDL has no device left to send it. The focus was hidden above,
    // so a shown focus would mean that the button got through.
    SDL_Event dpad{};
    dpad.type = SDL_CONTROLLERBUTTONDOWN;
    dpad.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    events.handle(dpad);
    EXPECT_FALSE(MenuFocus::getInstance().isShown()) << "buttons of a controller that is gone are ignored";
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace tw
