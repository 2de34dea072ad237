// GameFlow: the one place that builds scenes and decides what follows a run. It is the game's
// SceneFlow (every screen asks it for the next screen), and it listens to every run, last, so
// that the HUD and the objectives have heard a run's end before it moves on.
//
// What follows a run: a help run's end starts a new help run; a normal run's end opens the
// continue offer, a declined offer the game-over screen (whose buttons lead to their screens);
// the HUD opens the pause screen itself when the run asks for it.
#pragma once

#include <functional>  // std::function
#include <memory>      // std::shared_ptr
#include <utility>     // std::move

#include "game/SceneFlow.h"  // SceneFlow, Screen
#include "game/GameTypes.h"  // SceneType
#include "run/daily/GhostTrack.h"  // run::GhostRun
#include "run/state/RunEvents.h"   // RunListener

namespace tw {
class Scene;
}
class GameLayer;
class GameScene;

class GameFlow : public SceneFlow, public RunListener {
public:
    static GameFlow& instance();

    /// Installs this flow as the SceneFlow and attaches the floors above the run to every
    /// GameScene (GameScene::setAttachment). Call once at start-up.
    void install();
    /// Undoes install() (tests).
    void uninstall();

    /// The screen shown at launch (the --start option; default the main menu).
    void setFirstScreen(Screen screen) { firstScreen_ = screen; }
    Screen firstScreen() const { return firstScreen_; }

    /// A fresh scene of `screen` (autoreleased), or null when it cannot be built.
    tw::Scene* createScene(Screen screen);
    void show(Screen screen) override;
    void openSettingsOver(tw::Node* screen, int z) override;
    /// A normal run flown by the autopilot (RunState::demo) over a scratch profile, covered by
    /// a DemoCover: any input or the run's end shows a fresh main menu with the character the
    /// player had picked on the menu the demo left; the profile's scratch ends when the demo's
    /// scene leaves the stage.
    void startDemo() override;

    /// The kept runs on the scores screen (ReplayWatch): whether one can be watched, and
    /// watching it in a run covered by a ReplayCover, attached as a played run is.
    bool canWatch(KeptRun which) override;
    void watch(KeptRun which) override;

    void onRunEvent(RunSource& run, const RunEvent& event) override;

    /// Called around the building of every normal run the player plays (not the demo, not a
    /// help run): `starting` just before its layer is made (its random numbers not yet drawn),
    /// `built` with its scene (null when it could not be built). The replays' recorder and player.
    /// `ghost`, asked after `starting`, gives the ghost the run shows (null: none).
    struct NormalRunHooks {
        std::function<void()> starting;
        std::function<void(tw::Scene*)> built;
        std::function<std::shared_ptr<const run::GhostRun>()> ghost;
    };
    void setNormalRunHooks(NormalRunHooks hooks) { runHooks_ = std::move(hooks); }

private:
    GameFlow() = default;
    /// Attaches the HUD, the objectives and this flow to a run's layer, in that order, and the
    /// ghost of a daily run.
    void attachToRun(GameScene& scene, GameLayer& layer);
    tw::Scene* createRun(SceneType type);
    /// What the main menu does for the runs (their sheets, the first objectives), done here when
    /// a run comes before any menu.
    void prepareForRuns();
    tw::Scene* createMainMenu();

    Screen firstScreen_ = Screen::MainMenu;
    bool menuShown_ = false;  ///< a main menu was built in this process (its sheets are loaded)
    bool demoPending_ = false;  ///< the next run to attach is the demo
    bool watchPending_ = false;  ///< the next run to attach is a watched replay
    int menuRowAfterDemo_ = -1;  ///< the carousel row picked on the menu the demo left, or -1
    NormalRunHooks runHooks_;
    std::shared_ptr<const run::GhostRun> pendingGhost_;  ///< the ghost of the run being built
};
