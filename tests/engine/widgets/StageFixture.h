// Shared set-up for widget tests: a fresh director with a 480 × 320 design area and a running
// scene, touch helpers that go through the real dispatcher, and paths of the widget fixtures.
#pragma once

#include <gtest/gtest.h>

#include <string>  // std::string

#include "engine/core/Director.h"               // Director
#include "engine/core/TouchDispatcher.h"       // TouchDispatcher
#include "engine/render/BitmapFont.h"           // BitmapFont::purgeCache
#include "tests/engine/core/CoreTestSupport.h"  // test::EngineTest

namespace tw {

inline std::string widgetFixture(const std::string& name) {
    return std::string(TW_FIXTURES_DIR) + "/widgets/" + name;
}

/// The engine-core fixture (fresh director, 480 × 320 running scene) plus an empty font cache
/// after every test.
class StageTest : public test::EngineTest {
protected:
    void TearDown() override {
        test::EngineTest::TearDown();
        BitmapFont::purgeCache();
    }

    TouchDispatcher& touches() { return *Director::getInstance()->getTouchDispatcher(); }
    void press(Vec2 p) { touches().touchBegan(1, p); }
    void moveTo(Vec2 p) { touches().touchMoved(1, p); }
    void release(Vec2 p) { touches().touchEnded(1, p); }
    void tap(Vec2 p) { press(p); release(p); }
    void frames(int count) { step(count); }
};

}  // namespace tw
