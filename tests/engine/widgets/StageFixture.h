// Shared set-up for widget tests: a fresh director with a 480 × 320 design area and a running
// scene, touch helpers that go through the real dispatcher, and paths of the widget fixtures.
#pragma once

#include <gtest/gtest.h>

#include <string>  // std::string

#include "engine/core/Director.h"          // Director
#include "engine/core/Ref.h"               // AutoreleasePool
#include "engine/core/Scene.h"             // Scene
#include "engine/input/TouchDispatcher.h"  // TouchDispatcher
#include "engine/render/BitmapFont.h"      // BitmapFont::purgeCache

namespace tw {

inline std::string widgetFixture(const std::string& name) {
    return std::string(TW_FIXTURES_DIR) + "/widgets/" + name;
}

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director* director = Director::getInstance();
        director->reset();
        director->setFrameSize(Size(480, 320));
        director->setDesignResolutionSize(Size(480, 320));
        scene = Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        BitmapFont::purgeCache();
    }

    TouchDispatcher& touches() { return *Director::getInstance()->getTouchDispatcher(); }
    void press(Vec2 p) { touches().touchBegan(1, p); }
    void moveTo(Vec2 p) { touches().touchMoved(1, p); }
    void release(Vec2 p) { touches().touchEnded(1, p); }
    void tap(Vec2 p) { press(p); release(p); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) Director::getInstance()->mainLoopStep();
    }

    Scene* scene = nullptr;
};

}  // namespace tw
