// A steady main menu allocates nothing, counted at malloc level (so what SDL's renderer and the
// C library allocate counts too): the carousel animates, bobs and goes through its idle cycle
// (spins and stars come again and again), the player taps where nothing is and presses Play
// only to slide off it before letting go, and every frame is drawn offscreen. The test stops
// at the first allocation and prints its call stack.
//
// This file replaces malloc and its relatives in the tests_menus program with counting ones
// (they only count). Keep it the only such replacement.
#include "bench/AllocationCounter.h"  // allocation_counter (counts every malloc)

#include <memory>  // std::unique_ptr

#include <gtest/gtest.h>

#include "engine/backend/headless/OffscreenSurface.h"  // tw::OffscreenSurface
#include "engine/core/Director.h"                      // tw::Director
#include "engine/core/TouchDispatcher.h"               // tw::TouchDispatcher
#include "engine/render/Renderer.h"                    // tw::Renderer
#include "menus/MainMenuLayer.h"                       // MainMenuLayer::kIdleFramesBeforeDemo
#include "menus/MainMenuScene.h"                       // MainMenuScene
#include "tests/menus/MenuFixture.h"                   // MenuTest

namespace {

TEST_F(MenuTest, SteadyMainMenuFramesWithTapsAllocateNothingAtMallocLevel) {
    if (!allocation_counter::kCounting) GTEST_SKIP() << "the sanitizer owns malloc in this build";
    seedRandomGenerator(3);
    std::unique_ptr<tw::OffscreenSurface> surface = tw::OffscreenSurface::create(480, 320);
    ASSERT_TRUE(surface) << "no offscreen surface";
    tw::Director* director = tw::Director::getInstance();
    tw::Renderer& renderer = surface->renderer();
    renderer.setDesignSize(tw::Size(480, 320));
    show(MainMenuScene::create());
    tw::TouchDispatcher* touches = director->getTouchDispatcher();
    const tw::Vec2 nowhere(330.f, 230.f), play(240.f, 160.f);  // design points, from the bottom left
    int frames = 0;
    auto frame = [&] {
        // A tap on nothing; later a press on Play that slides off it before it is let go.
        const int beat = frames++ % 40;
        if (beat == 5) touches->touchBegan(0, nowhere);
        if (beat == 9) touches->touchEnded(0, nowhere);
        if (beat == 20) touches->touchBegan(0, play);
        if (beat == 24) touches->touchMoved(0, nowhere);
        if (beat == 28) touches->touchEnded(0, nowhere);
        director->mainLoopStep();
        renderer.beginFrame();
        director->drawScene(renderer);
        renderer.endFrame();
    };
    // Warm-up: the first idle cycles (a spin and stars each made at their first showing) and
    // every picture and label drawn once.
    for (int i = 0; i < 900; ++i) frame();

    allocation_counter::armFirstAllocation();  // (its own first use of the unwinder allocates)
    const long before = allocation_counter::threadCount;
    int counted = 0;
    for (; counted < 900 && !allocation_counter::caughtAllocation(); ++counted) frame();
    allocation_counter::disarm();
    if (allocation_counter::caughtAllocation()) allocation_counter::printFirstAllocation();
    EXPECT_FALSE(allocation_counter::caughtAllocation()) << "an allocation in steady frame " << counted;
    EXPECT_EQ(allocation_counter::threadCount - before, 0) << "allocations in " << counted << " steady frames";
    EXPECT_EQ(dynamic_cast<MainMenuScene*>(running()) != nullptr, true)
        << "the taps must leave the menu where it is (no Play, no demo: the taps keep it from idling)";
    static_assert(900 + 900 > MainMenuLayer::kIdleFramesBeforeDemo, "the taps are what keeps the demo away");
}

}  // namespace
