// The in-process game for the overlay tests.
#include "tests/overlays/OverlayFixture.h"

#include <stdlib.h>  // mkdtemp

#include <filesystem>  // std::filesystem::remove_all

#include "engine/audio/AudioEngine.h"  // tw::AudioEngine
#include "engine/io/FileUtils.h"       // tw::FileUtils
#include "engine/io/SettingsStore.h"   // tw::SettingsStore
#include "engine/ui/MenuItem.h"        // tw::MenuItem
#include "profile/Utility.h"           // Utility, seedRandomGenerator
#include "run/loop/GameLayer.h"             // GameLayer
#include "run/loop/GameScene.h"             // GameScene
#include "shell/AppDelegate.h"         // AppDelegate
#include "shell/GameFlow.h"            // GameFlow

// Runs the whole game inside the test process, each test on a profile folder of its own under
// /tmp. SetUp prepares the process-wide services, launch() starts the app into a run, and step()
// or stepUntil() carries it on frame by frame. press() works the menus by tag, and recordScreens()
// hands screen changes to `screens`. The services outlive a test, so TearDown resets the director,
// drops the app and deletes the folder.
void OverlayTest::SetUp() {
    char pattern[] = "/tmp/tw-overlays-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    folder_ = pattern;
    tw::SettingsStore::getInstance().setDirectory(folder_);
    tw::FileUtils::getInstance().setResourceRoot(TW_RESOURCES_DIR);
    tw::AudioEngine::getInstance().useSilentBackend();
    tw::Director::getInstance()->reset();
    Utility::isGameScene = false;
    Utility::isPauseScene = false;
}

void OverlayTest::TearDown() {
    tw::Director::getInstance()->reset();
    app_.reset();
    GameFlow::instance().uninstall();
    // Only the recorder is taken out here; it would otherwise stay installed for the next test.
    if (SceneFlow::isInstalled() && &SceneFlow::current() == &screens) SceneFlow::install(nullptr);
    tw::SettingsStore::getInstance().setDirectory(folder_);
    std::filesystem::remove_all(folder_);
}

void OverlayTest::launch(const std::function<void()>& prepareProfile, Screen first, tw::Size frame) {
    if (app_) {
        tw::Director::getInstance()->reset();
        app_.reset();
    }
    // Profile, seed, frame size and first screen are all set before the app starts, and the fixed
    // seed makes runs repeatable.
    if (prepareProfile) prepareProfile();
    seedRandomGenerator(7);
    tw::Director::getInstance()->setFrameSize(frame);
    GameFlow::instance().setFirstScreen(first);
    app_.reset(new AppDelegate());
    ASSERT_TRUE(app_->applicationDidFinishLaunching());
    ASSERT_NE(nullptr, run()) << "the game did not start in a run";
}

void OverlayTest::step(int frames) {
    for (int i = 0; i < frames; ++i) tw::Director::getInstance()->mainLoopStep();
}

bool OverlayTest::stepUntil(const std::function<bool()>& ready, int limit) {
    // With a limit of 3 it checks before each of up to 3 steps and once after the last; if ready
    // at once, it steps nothing.
    for (int i = 0; i < limit; ++i) {
        if (ready()) return true;
        step();
    }
    return ready();
}

GameLayer* OverlayTest::run() const {
    auto* scene = dynamic_cast<GameScene*>(tw::Director::getInstance()->getRunningScene());
    return scene ? scene->getGameLayer() : nullptr;
}

void OverlayTest::recordScreens() { SceneFlow::install(&screens); }

bool OverlayTest::press(tw::Node* root, int tag) {
    if (auto* item = dynamic_cast<tw::MenuItem*>(root)) {
        // A disabled or hidden match counts as not found, and the search goes on with the next
        // sibling.
        if (item->getTag() == tag && item->isEnabled() && item->isVisible()) {
            item->activate();
            return true;
        }
        return false;  // an item's pictures are not items of their own
    }
    // The children may change while an item's call-back runs: walk a copy.
    const std::vector<tw::Node*> children = root->getChildren();
    for (tw::Node* child : children)
        if (press(child, tag)) return true;
    return false;
}

void OverlayTest::reloadProfile() {
    // Unsaved values must reach the file first; changing the folder and back then makes the store
    // read them again.
    tw::SettingsStore::getInstance().flush();
    tw::SettingsStore::getInstance().setDirectory(folder_ + "/elsewhere");
    tw::SettingsStore::getInstance().setDirectory(folder_);
}
