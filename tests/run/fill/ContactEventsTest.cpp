// Events from contacts reach their listeners after the physics step, when the world is unlocked:
// a listener may make bodies, a coin's event carries its points, announcing inside the step is a
// programmer error, and a contact that ends between steps counts at once.
#include <gtest/gtest.h>

#include <box2d/box2d.h>  // b2World, b2Body, b2ContactListener

#include <vector>  // std::vector

#include "engine/core/Ref.h"               // tw::RefPtr
#include "run/objects/Character.h"                 // Character
#include "run/objects/Coins.h"                     // Coins
#include "run/loop/GameLayer.h"                 // GameLayer
#include "run/contacts/MyContactListener.h"         // MyContactListener
#include "run/objects/RandomParallaxBg.h"          // RandomParallaxBg
#include "run/state/RunEvents.h"                 // RunListener, RunEvent
#include "tests/run/fill/FillFixture.h"    // FillTest

namespace {

/// Answers every event of one kind with a new body (with a fixture) in the run's world, as a
/// listener may: Box2D refuses both while its world is locked.
struct BodyMaker : RunListener {
    BodyMaker(RunEventKind kind, b2World* world) : kind(kind), world(world) {}
    void onRunEvent(RunSource&, const RunEvent& event) override {
        if (event.kind != kind) return;
        heard.push_back(event);
        locked.push_back(world->IsLocked());
        b2BodyDef def;
        def.position.Set(-100.f, -100.f);  // far from the run, so it touches nothing
        b2Body* body = world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        fixtures.push_back(body ? body->CreateFixture(&circle, 0.f) : nullptr);
        bodies.push_back(body);
    }
    void destroyBodies() {
        for (b2Body* body : bodies)
            if (body) world->DestroyBody(body);
        bodies.clear();
    }
    RunEventKind kind;
    b2World* world;  ///< the run's, not owned
    std::vector<RunEvent> heard;
    std::vector<bool> locked;
    std::vector<b2Body*> bodies;
    std::vector<b2Fixture*> fixtures;
};

/// Announces from inside the step, as the contact rules once did.
struct AnnouncingListener : b2ContactListener {
    explicit AnnouncingListener(GameLayer* run) : run(run) {}
    void BeginContact(b2Contact*) override { run->announce(RunEventKind::ClockTick); }
    GameLayer* run;
};

void expectBodiesMade(const BodyMaker& maker, const char* what) {
    ASSERT_FALSE(maker.heard.empty()) << what << ": the event was not heard";
    for (size_t i = 0; i < maker.heard.size(); ++i) {
        EXPECT_FALSE(maker.locked[i]) << what << ": heard inside the physics step";
        EXPECT_NE(nullptr, maker.bodies[i]) << what << ": the world refused a new body";
        EXPECT_NE(nullptr, maker.fixtures[i]) << what << ": the world refused a new fixture";
    }
}

}  // namespace

TEST_F(FillTest, ADeathListenerMayMakeABody) {
    startFilledRun();
    RunProbe run = probe();
    BodyMaker maker(RunEventKind::Death, run.world());
    run.events().add(&maker);
    const int bodiesBefore = run.world()->GetBodyCount();
    putWallOnCharacter(run.cavePiece(CavePool::FloorRock, 0), false);
    step(2);
    run.events().remove(&maker);
    expectBodiesMade(maker, "Death");
    EXPECT_EQ(1u, maker.heard.size()) << "one death";
    EXPECT_TRUE(run.controlsLocked()) << "the bare rock killed";
    EXPECT_EQ(bodiesBefore + 1, run.world()->GetBodyCount());
    maker.destroyBodies();
}

TEST_F(FillTest, ACoinTakenCarriesTheCoinsPointsAndItsListenerMayMakeABody) {
    startFilledRun();
    RunProbe run = probe();
    const tw::Vec2 at = characterAt();
    for (int kind = kCoinsType1; kind <= kCoinsType4; ++kind) {
        BodyMaker maker(RunEventKind::CoinTaken, run.world());
        run.events().add(&maker);
        tw::RefPtr<Coins> coin(addCoin(kind, tw::Vec2(at.x + 10.f, at.y)));
        step(2);
        run.events().remove(&maker);
        expectBodiesMade(maker, "CoinTaken");
        ASSERT_EQ(1u, maker.heard.size()) << "kind " << kind << ": collected once";
        EXPECT_EQ(kind - kCoinsType1 + 1, maker.heard[0].value) << "the points of kind " << kind;
        EXPECT_EQ(kind, maker.heard[0].detail);
        maker.destroyBodies();
    }
}

TEST_F(FillTest, AnnouncingInsideThePhysicsStepAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    startFilledRun();
    RunProbe run = probe();
    const tw::Vec2 at = characterAt();
    tw::RefPtr<Coins> coin(addCoin(kCoinsType1, tw::Vec2(at.x + 10.f, at.y)));
    AnnouncingListener announcer(run.layer());
    run.world()->SetContactListener(&announcer);
    EXPECT_DEATH(run.world()->Step(1.f / 60.f, 8, 1), "RUN: event [0-9]+ announced inside the physics step");
    run.world()->SetContactListener(run.contactListener());
}

TEST_F(FillTest, AContactThatEndsBetweenStepsCountsAtOnce) {
    // The scenery pools disable the bodies of pieces that left the screen between steps: the
    // cave must run again in that frame, not after the next step.
    startFilledRun();
    RunProbe run = probe();
    RandomParallaxBg* grass = run.cavePiece(CavePool::CeilingGrass, 0);
    putWallOnCharacter(grass, true);
    step(2);
    ASSERT_FALSE(run.running()) << "leaning on ceiling grass";
    ASSERT_TRUE(run.upBlocked());
    grass->body->SetEnabled(false);
    EXPECT_TRUE(run.running());
    EXPECT_FALSE(run.upBlocked());
    EXPECT_EQ(0u, run.contactListener()->pending()) << "nothing left for the next step";
}
