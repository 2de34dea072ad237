// A real game launched in-process on the headless engine (480 x 320, seed 7, the built
// resources, a fresh profile), starting straight in a normal run, so the overlays can be reached
// the way a player reaches them and then driven through their own handlers. A run left alone
// hovers into the first solid wall; its offer opens a few hundred frames after the start.
#pragma once

#include <gtest/gtest.h>

#include <functional>  // std::function
#include <memory>      // std::unique_ptr
#include <string>      // std::string
#include <vector>      // std::vector

#include "engine/core/Director.h"  // tw::Director
#include "engine/core/Node.h"      // tw::Node
#include "engine/core/Scene.h"     // tw::Scene
#include "game/SceneFlow.h"        // SceneFlow, Screen
#include "shell/AppDelegate.h"     // AppDelegate
#include "tests/support/RunProbe.h"  // RunProbe

class GameLayer;

/// Remembers the screens asked for instead of building them.
class RecordingFlow : public SceneFlow {
public:
    void show(Screen screen) override { shown.push_back(screen); }
    std::vector<Screen> shown;
};

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Launches the game in a run of `first` (Game or Help) on a window of `frame` points (the
    /// small class unless told); `prepareProfile` runs first, on the profile. A second launch
    /// in one test ends the first game and keeps its profile.
    void launch(const std::function<void()>& prepareProfile = nullptr, Screen first = Screen::Game,
                tw::Size frame = tw::Size(480, 320));
    void step(int frames = 1);
    /// Steps until `ready` holds, at most `limit` frames; false when it never did.
    bool stepUntil(const std::function<bool()>& ready, int limit = 2000);

    GameLayer* run() const;
    /// The run on stage, for readings and set-ups.
    RunProbe probe() const { return RunProbe(run()); }
    /// The first node of type T on the stage (depth first), or null.
    template <class T>
    T* find() const {
        tw::Scene* scene = tw::Director::getInstance()->getRunningScene();
        return scene ? findIn<T>(scene) : nullptr;
    }
    /// Steps until a T is on the stage; fails the test when none comes.
    template <class T>
    T* stepUntilShown(int limit = 2000) {
        EXPECT_TRUE(stepUntil([this] { return find<T>() != nullptr; }, limit)) << "never shown";
        return find<T>();
    }
    /// Screens are recorded from now on instead of replacing the run.
    void recordScreens();
    /// Presses the enabled menu item with `tag` under `root` (as a tap does); false when none.
    static bool press(tw::Node* root, int tag);
    /// Reads the profile back from disk (what a relaunch would see).
    void reloadProfile();

    RecordingFlow screens;

private:
    template <class T>
    static T* findIn(tw::Node* node) {
        if (auto* found = dynamic_cast<T*>(node)) return found;
        for (tw::Node* child : node->getChildren())
            if (T* found = findIn<T>(child)) return found;
        return nullptr;
    }

    std::string folder_;
    std::unique_ptr<AppDelegate> app_;
};
