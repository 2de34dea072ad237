// Tight squeezes: scored only when the sensor overlaps a wall and met an obstacle at once.
#include <gtest/gtest.h>

#include <box2d/box2d.h>  // b2BodyDef, b2CircleShape, b2FixtureDef

#include "engine/render/Sprite.h"  // tw::Sprite
#include "run/objects/Character.h"         // Character
#include "run/loop/GameLayer.h"         // GameLayer
#include "run/objects/RandomParallaxBg.h"  // RandomParallaxBg
#include "run/objects/UserData.h"          // UserData
#include "tests/run/RunFixture.h"  // RunTest

TEST_F(RunTest, PassingBetweenAWallAndAPartnerWithLittleRoomIsASqueeze) {
    startRun();
    step(2);
    RunProbe run = probe();
    const tw::Vec2 at = run.characterAt();
    // The sensor reaches 40 points above and below the centre, the body 13.6.
    tw::Sprite* wall = run.cavePiece(CavePool::CeilingGrass, 0)->getSprite();
    wall->setPosition(tw::Vec2(at.x, at.y + 30.f + kPieceHeight));  // bottom edge 30 above

    // A squeeze partner (category 0x0040) 30 below the centre: met by the sensor only.
    UserData* partner = UserData::createWithFrameName("iconUpDown.png");
    partner->retain();  // the body's reference, given back when the run tears down
    run.layer()->addChild(partner->getSprite());
    partner->getSprite()->setPosition(tw::Vec2(at.x, at.y - 30.f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(partner);
    b2Body* body = run.world()->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 8.f / 32.f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.filter.categoryBits = 0x0040;
    body->CreateFixture(&fixture);

    const int score = run.score();
    step(3);  // bodies placed, contacts found, the check runs at the next action pass
    EXPECT_EQ(1, run.squeezes());
    EXPECT_EQ(score + 3 + 100, run.score());
    EXPECT_TRUE(run.running()) << "the body itself touched nothing";
    EXPECT_TRUE(partner->getCollision()) << "the partner counts once";
}

TEST_F(RunTest, SqueezeScoresAHundredTimesTheMultiplier) {
    for (int multiplier : {1, 3}) {
        startRun();
        step(2);
        RunProbe run = probe();
        run.setScoreMultiplier(multiplier);
        run.setSqueezeWallContact(true);
        run.setSqueezeObstacleContact(true);
        const int score = run.score();
        run.layer()->checkTightSqueezes(nullptr);
        step(1);  // the check runs in the next action pass; the ticker adds its 1
        EXPECT_EQ(score + 1 + 100 * multiplier, run.score()) << "multiplier " << multiplier;
        EXPECT_EQ(1, run.squeezes());
        EXPECT_FALSE(run.squeezeWallContact());
        stopRun();
    }
}

TEST_F(RunTest, ObstacleWithoutWallScoresNothingAndIsForgotten) {
    startRun();
    step(2);
    RunProbe run = probe();
    run.setSqueezeObstacleContact(true);
    const int score = run.score();
    run.layer()->checkTightSqueezes(nullptr);
    step(1);
    EXPECT_EQ(score + 1, run.score());
    EXPECT_EQ(0, run.squeezes());
    EXPECT_TRUE(run.squeezeObstacleContact());
    step(30);
    EXPECT_FALSE(run.squeezeObstacleContact()) << "cleared half a second later";
}
