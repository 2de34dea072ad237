// In-process fixture of the menu screens: a fresh profile folder, the real generated resources
// of the 480 x 320 class, a silent audio engine and a scene flow that only records what the
// screens ask for. Screens are built on the running scene and stepped frame by frame.
#pragma once

#include <stdlib.h>  // mkdtemp

#include <filesystem>  // std::filesystem::remove_all
#include <string>      // std::string
#include <vector>      // std::vector

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"  // tw::AudioEngine
#include "engine/core/Director.h"      // tw::Director
#include "engine/core/Scene.h"         // tw::Scene
#include "engine/io/FileUtils.h"       // tw::FileUtils
#include "engine/io/SettingsStore.h"   // tw::SettingsStore
#include "game/SceneFlow.h"            // SceneFlow, Screen
#include "profile/Utility.h"
#include "shell/AppDelegate.h"         // AppDelegate::resourceDirectories

/// Remembers the screens asked for instead of building them.
class RecordingFlow : public SceneFlow {
public:
    void show(Screen screen) override { shown.push_back(screen); }
    std::vector<Screen> shown;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tw-menus-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
        tw::SettingsStore::getInstance().setDirectory(folder_);
        tw::FileUtils::getInstance().setResourceRoot(TW_RESOURCES_DIR);
        tw::FileUtils::getInstance().setSearchPaths(AppDelegate::resourceDirectories(false));
        tw::AudioEngine::getInstance().useSilentBackend();
        tw::Director* director = tw::Director::getInstance();
        director->reset();
        director->setFrameSize(tw::Size(480, 320));
        director->setDesignResolutionSize(tw::Size(480, 320));
        Utility::setIPad(false);
        Utility::setSceneType(kSceneTypeNormal);
        SceneFlow::install(&flow);
    }
    void TearDown() override {
        tw::Director::getInstance()->reset();
        SceneFlow::install(nullptr);
        Utility::setSceneType(kSceneTypeNormal);
        tw::SettingsStore::getInstance().setDirectory(folder_);
        std::filesystem::remove_all(folder_);
    }

    /// Makes `scene` the running scene and steps one frame.
    static void show(tw::Scene* scene) {
        ASSERT_NE(nullptr, scene);
        tw::Director* director = tw::Director::getInstance();
        if (director->getRunningScene()) director->replaceScene(scene);
        else director->runWithScene(scene);
        step();
    }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) tw::Director::getInstance()->mainLoopStep();
    }
    static tw::Scene* running() { return tw::Director::getInstance()->getRunningScene(); }

    /// Stores objective statuses: `completed` and `active` objectives, every other one 0.
    static void setStatuses(const std::vector<int>& completed, const std::vector<int>& active) {
        tw::SettingsStore& store = tw::SettingsStore::getInstance();
        for (int n = 1; n <= Utility::kObjectiveCount; ++n) store.setInt("kAchievement_" + std::to_string(n), 0);
        for (int n : completed) store.setInt("kAchievement_" + std::to_string(n), 2);
        for (int n : active) store.setInt("kAchievement_" + std::to_string(n), 1);
    }
    /// What a new process would read from the profile folder (no pending values of this one).
    int intOnDisk(const std::string& key) const { return tw::SettingsStore(folder_).getInt(key, -999); }

    RecordingFlow flow;
    std::string folder_;
};
