// A steady frame of a run allocates nothing, counted at malloc level (so what the C library and
// SDL's renderer allocate counts too): the cave scrolls, walls (one bobbing), coins and a
// pick-up scroll past the hovering character, the score ticker and the game clock run, the
// player presses and releases now and then (the flame lights and goes out), a daily ghost flies
// along, the character smashes two weak walls close together (chips, crumble, blink, the flying
// "+points" icons, all of the first smashes of the run), the run places a new obstacle pattern,
// and each frame is drawn to an offscreen surface. The test stops at the first allocation and
// prints its call stack.
//
// This file replaces malloc and its relatives in the tests_run program with counting ones (they
// only count). Keep it the only such replacement.
#include "bench/AllocationCounter.h"  // allocation_counter (counts every malloc)

#include <memory>  // std::unique_ptr, std::make_shared

#include "engine/backend/headless/OffscreenSurface.h"  // tw::OffscreenSurface
#include "engine/core/Director.h"                      // tw::Director
#include "engine/render/Renderer.h"                    // tw::Renderer
#include "engine/render/Sprite.h"                      // tw::Sprite
#include "run/daily/DailyGhost.h"                              // DailyGhost
#include "run/loop/GameLayer.h"                             // GameLayer
#include "run/objects/Obstacle.h"                           // Obstacle::nextObstacleTag
#include "run/objects/RandomParallaxBg.h"                      // RandomParallaxBg::getSprite
#include "tests/run/fill/FillFixture.h"                // FillTest

namespace {

TEST_F(FillTest, SteadyRunFramesAllocateNothingAtMallocLevel) {
    if (!allocation_counter::kCounting) GTEST_SKIP() << "the sanitizer owns malloc in this build";
    startFilledRun();
    std::unique_ptr<tw::OffscreenSurface> surface = tw::OffscreenSurface::create(480, 320);
    ASSERT_TRUE(surface) << "no offscreen surface";
    tw::Director* director = tw::Director::getInstance();
    tw::Renderer& renderer = surface->renderer();
    auto frame = [&] {
        director->mainLoopStep();
        renderer.beginFrame();
        director->drawScene(renderer);
        renderer.endFrame();
    };
    // The day's ghost flies along above the character, as in a daily run: see-through, its
    // place worked out each frame from the run's clock and scroll.
    GameLayer* layer = probe().layer();
    auto best = std::make_shared<run::GhostRun>();
    const float speed = layer->getGameSpeed();
    const int now = probe().loopFrames();
    for (int i = 0; i < now + 2000; ++i) {
        const float scrolled = static_cast<float>(probe().scrolled()) + speed * static_cast<float>(i + 1 - now);
        best->track.push_back({scrolled + 120.f, 240.f, true});
    }
    DailyGhost* ghost = DailyGhost::create(best, probe().counters(), 480.f);
    ASSERT_TRUE(ghost);
    layer->addChild(ghost, DailyGhost::kDrawOrder);
    // Warm-up: the cave has scrolled in over the whole screen and every frame of the
    // character's animation and of the ghost's has been shown (each is a texture of its own in
    // the fixture art, uploaded when first drawn; each faded one a part of its own); then the
    // busiest frames.
    for (int i = 0; i < 150; ++i) frame();
    // A tap: climbing for `frames` frames, sinking as long, then hovering again where it
    // started (as before the first touch), clear of what the frames below place.
    auto tap = [&](int frames) {
        press();
        for (int i = 0; i < frames; ++i) frame();
        release();
        for (int i = 0; i < frames; ++i) frame();
        probe().setFlyState("");
    };
    // The flame and the puff are made at their first showing; each of their frames is uploaded
    // (a picture of its own in the fixture art) when first drawn.
    tap(12);
    // On screen from here on, so the first frames are the busiest (what SDL's command queue
    // and the vertex buffers grow to), and clear of the hovering character's height (y = 160):
    // walls, one of them bobbing, a row of coins and a pick-up. They scroll by 4 points a frame
    // and leave the screen on the left while the frames are counted.
    // The bobbing wall starts low enough to stay clear of the character's squeeze sensor.
    for (int i = 0; i < 4; ++i) addWall(kObstacleTypeSolid, tw::Vec2(200.f + 70.f * i, i == 1 ? 20.f : 70.f), i == 1);
    for (int i = 0; i < 6; ++i) addCoin(kCoinsType1 + i % 4, tw::Vec2(180.f + 30.f * i, 250.f));
    addPickUp(kBodyKindSpeedBurst, tw::Vec2(440.f, 270.f));

    // Two weak walls in the character's way, the second reached while the first one's chips
    // still fly and its icon still rises; on screen from here on, so their picture is uploaded.
    // (Frames from here: 30 below, then 8 and 22 of the counted ones.)
    const float contactX = wallTouchingCharacter().x;
    const int smashes = probe().wallsSmashed();
    for (int reachedAt : {38, 52})
        addWall(kObstacleTypeWeakWall, tw::Vec2(contactX + speed * float(reachedAt), characterAt().y));
    // The character takes a coin first: the world's first contact, for which Box2D makes its
    // block of contacts (in a run the cave's pieces touch it from the start).
    addCoin(kCoinsType1, characterAt());

    for (int i = 0; i < 30; ++i) frame();
    // Every cave piece drawn once on screen: each fixture picture is a texture of its own, which
    // SDL prepares at its first copy (the game's pieces share a few sheets).
    renderer.beginFrame();
    for (CavePool pool : {CavePool::CeilingGrass, CavePool::CeilingRock, CavePool::FloorGrass, CavePool::FloorRock}) {
        for (RandomParallaxBg* piece : probe().cavePieces(pool)) {
            tw::Sprite* sprite = piece->getSprite();
            const tw::Vec2 at = sprite->getPosition();
            sprite->setPosition(tw::Vec2(240.f, 160.f));
            sprite->visit(renderer, tw::AffineTransform(), 255);
            sprite->setPosition(at);
        }
    }
    renderer.endFrame();

    // The run places an obstacle pattern (off screen on the right) a few frames from here.
    probe().setNextObstacleAt(probe().distance() + 12);
    const int nextTag = Obstacle::nextObstacleTag();

    allocation_counter::armFirstAllocation();  // (its own first use of the unwinder allocates)
    const long before = allocation_counter::threadCount;
    int frames = 0;
    // Long enough for both smashes' icons to fly, fade and leave (1.1 s each).
    for (; frames < 100 && !allocation_counter::caughtAllocation(); ++frames) {
        if (frames % 30 == 10) tap(3);
        frame();
    }
    allocation_counter::disarm();
    if (allocation_counter::caughtAllocation()) allocation_counter::printFirstAllocation();
    EXPECT_FALSE(allocation_counter::caughtAllocation()) << "an allocation in steady frame " << frames;
    EXPECT_EQ(allocation_counter::threadCount - before, 0) << "allocations in " << frames << " steady frames";
    EXPECT_TRUE(probe().running() && probe().character()) << "the run must still be flying";
    EXPECT_TRUE(ghost->isVisible()) << "the ghost must still be drawn";
    EXPECT_EQ(smashes + 2, probe().wallsSmashed()) << "both weak walls must have been smashed";
    EXPECT_EQ(nullptr, probe().blastIcon()) << "the last smash's icon must have gone";
    EXPECT_GT(Obstacle::nextObstacleTag(), nextTag) << "the run must have placed a new pattern";
}

}  // namespace
