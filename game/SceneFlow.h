// The screens of the game by name, and the one place that changes screens. Screens and
// overlays ask the flow for the next screen (`SceneFlow::show`); start-up installs the flow that
// builds each scene, so that no floor has to include the floors above it to reach a screen.
#pragma once

#include <string>  // std::string

namespace tw {
class Node;
}

enum class Screen {
    MainMenu,
    Game,  ///< a normal run
    Help,  ///< the guided help run
    Upgrade,
    Objectives,
    Scores,
    About,
    Settings,
};

/// The runs kept as replays in the profile folder, which the scores screen offers to watch: the
/// best run of the character selected now, and the best daily run of today.
enum class KeptRun { CharacterBest, DailyBest };

/// The stable name of a screen: the frame trace's `scene` and the `--start` option's value
/// ("mainMenu", "game", "help", "upgrade", "objectives", "scores", "about", "settings").
const char* screenName(Screen screen);
/// The screen called `name`; false (and `*screen` untouched) for an unknown name.
bool screenFromName(const std::string& name, Screen* screen);
/// Every screen name, separated by ", " (for usage texts).
std::string screenNameList();

class SceneFlow {
public:
    virtual ~SceneFlow() = default;
    /// Builds a fresh scene of `screen` and makes it the next running scene (the director
    /// replaces the scene at the start of the next frame). Nothing of the old scene survives.
    virtual void show(Screen screen) = 0;
    /// The main menu was left idle: a normal run flown by the autopilot as a demo, which leaves
    /// the profile as it was and gives way to a fresh main menu at any input or at its end.
    /// A flow without a demo (tests' recording flows) keeps the menu as it is.
    virtual void startDemo() {}
    /// Opens the settings as an overlay over `screen` (the pause screen) at drawing order `z`;
    /// it closes itself. A flow without one (tests' recording flows) does nothing.
    virtual void openSettingsOver(tw::Node* screen, int z) {
        (void)screen;
        (void)z;
    }

    /// Whether the kept run `which` can be watched: its file is there, whole, and recorded under
    /// this game's rules on this device class (a refused file is logged and not offered). A
    /// flow without replays offers none.
    virtual bool canWatch(KeptRun which) {
        (void)which;
        return false;
    }
    /// Plays the kept run `which` again inside the game, with its HUD and a small "Replay -
    /// press any key" label, on a scratch copy of the profile; any input of the player's or the
    /// run's end returns to the scores screen. Does nothing when it cannot be watched.
    virtual void watch(KeptRun which) { (void)which; }

    /// The installed flow. Asserts when none is installed (a programmer mistake).
    static SceneFlow& current();
    /// Installs `flow` (not owned; it must outlive its use), or uninstalls with null.
    static void install(SceneFlow* flow);
    static bool isInstalled();
};
