// The idle main menu's demo that ends in its character's death: a fresh main menu comes back
// and the scratch profile the demo played on is closed, so nothing it did is kept. (The
// autopilot rarely dies, so the death is brought about here; the binary-level flow test covers
// the demo's start and its end at a tap.)
#include <stdlib.h>  // mkdtemp

#include <filesystem>  // std::filesystem::remove_all
#include <memory>      // std::unique_ptr
#include <string>      // std::string

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"  // tw::AudioEngine
#include "engine/core/Director.h"      // tw::Director
#include "engine/io/FileUtils.h"       // tw::FileUtils
#include "engine/io/SettingsStore.h"   // tw::SettingsStore
#include "menus/MainMenuLayer.h"       // MainMenuLayer::kIdleFramesBeforeDemo
#include "menus/MainMenuScene.h"       // MainMenuScene
#include "profile/ProfileStore.h"      // ProfileStore::inScratch
#include "profile/Utility.h"           // Utility::isGameScene
#include "run/loop/GameScene.h"             // GameScene
#include "shell/AppDelegate.h"         // AppDelegate
#include "tests/support/RunProbe.h"    // RunProbe

namespace {

TEST(DemoDeath, TheDemosDeathBringsAFreshMainMenuAndEndsTheScratch) {
    char pattern[] = "/tmp/tw-demo-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string folder = pattern;
    tw::SettingsStore::getInstance().setDirectory(folder);
    tw::FileUtils::getInstance().setResourceRoot(TW_RESOURCES_DIR);
    tw::AudioEngine::getInstance().useSilentBackend();
    tw::Director* director = tw::Director::getInstance();
    director->reset();
    Utility::isGameScene = false;
    director->setFrameSize(tw::Size(480, 320));
    std::unique_ptr<AppDelegate> app(new AppDelegate());
    ASSERT_TRUE(app->applicationDidFinishLaunching());

    auto gameScene = [director] { return dynamic_cast<GameScene*>(director->getRunningScene()); };
    int frame = 0;
    for (; frame < MainMenuLayer::kIdleFramesBeforeDemo + 60 && !gameScene(); ++frame) director->mainLoopStep();
    ASSERT_NE(nullptr, gameScene()) << "no demo after " << frame << " idle frames";
    ASSERT_TRUE(ProfileStore::inScratch()) << "the demo plays on a scratch profile";
    for (int i = 0; i < 120; ++i) director->mainLoopStep();  // the demo flies a while
    const RunProbe run;
    ASSERT_TRUE(run);
    ASSERT_TRUE(run.demo());
    // Nothing protects it at this moment: no shield, no extra life, no wall breaking.
    for (Power protection : {Power::Shield, Power::ExtraLife, Power::WallBreaking}) run.setPower(protection, false);
    run.kill();
    int waited = 0;
    for (; waited < 600 && gameScene(); ++waited) director->mainLoopStep();
    EXPECT_NE(nullptr, dynamic_cast<MainMenuScene*>(director->getRunningScene()))
        << "still no main menu " << waited << " frames after the death";
    EXPECT_FALSE(ProfileStore::inScratch()) << "the demo's scratch profile is still open";

    app.reset();
    director->reset();
    std::filesystem::remove_all(folder);
}

}  // namespace
