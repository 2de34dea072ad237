// Pick-ups and stars: each power's length at upgrade level 1, overlapping powers ending each
// other's flags, tiny mode's body rebuilt at 0.7 and back, and the star.
#include <gtest/gtest.h>

#include <box2d/box2d.h>  // b2Body, b2Fixture, b2CircleShape

#include <functional>  // std::function
#include <string>      // std::string
#include <utility>     // std::pair

#include "engine/audio/AudioEngine.h"     // tw::AudioEngine calls
#include "engine/render/Sprite.h"         // tw::Sprite
#include "profile/Utility.h"              // Utility
#include "run/objects/Character.h"                // Character
#include "run/loop/GameLayer.h"                // GameLayer
#include "run/objects/PowerUps.h"                 // PowerUps
#include "tests/run/fill/FillFixture.h"   // FillTest

namespace {

void setAllUpgradeLevels(int level) {
    for (int power = 0; power < kPowerTypeCount; ++power) {
        Utility::setBarsInUpgrades(static_cast<PowerType>(power), level);
    }
}

float bodyRadius(const Character& character) {
    const b2Fixture* fixture = character.body->GetFixtureList();
    return fixture ? fixture->GetShape()->m_radius * kPointsPerMeter : 0.f;
}

struct Duration {
    int kind;
    const char* flag;
    std::function<bool(const GameLayer&)> isSet;
    float seconds;  // from the pick-up until the flag clears
};

}  // namespace

TEST_F(FillTest, EachPowerLastsItsTimeAtLevelOne) {
    const Duration table[] = {
        {kBodyKindSpeedBurst, "poweredFlight", [](const GameLayer& l) { return l.state.poweredFlight; }, 4.3f},
        {kBodyKindSpeedBurst, "wallBreaking", [](const GameLayer& l) { return l.state.wallBreaking; }, 7.3f},
        {kBodyKindSuperRocket, "poweredFlight", [](const GameLayer& l) { return l.state.poweredFlight; }, 5.5f},
        {kBodyKindSuperRocket, "magnetActive", [](const GameLayer& l) { return l.state.magnetActive; }, 8.5f},
        {kBodyKindBubbleShield, "shieldActive", [](const GameLayer& l) { return l.state.shieldActive; }, 9.f},
        {kBodyKindTinyMode, "tinyActive", [](const GameLayer& l) { return l.state.tinyActive; }, 7.f},
        {kBodyKindTinyMode, "magnetActive", [](const GameLayer& l) { return l.state.magnetActive; }, 7.f},
    };
    for (const Duration& d : table) {
        startFilledRun();
        setAllUpgradeLevels(1);
        GameLayer* run = layer();
        addPickUp(d.kind, characterAt());
        step(1);  // touched in this frame's physics step
        ASSERT_TRUE(run->powerUps.empty()) << d.kind << ": the pick-up is taken";
        ASSERT_TRUE(d.isSet(*run)) << d.kind << " " << d.flag;
        const int frames = static_cast<int>(d.seconds * 60.f + 0.5f);
        step(frames - 3);
        EXPECT_TRUE(d.isSet(*run)) << d.kind << " " << d.flag << " still set at " << frames - 2;
        step(5);
        EXPECT_FALSE(d.isSet(*run)) << d.kind << " " << d.flag << " cleared by " << frames + 3;
        EXPECT_FALSE(run->state.controlsLocked) << d.kind << ": the character survived";
        stopRun();
    }
}

TEST_F(FillTest, EarlierFlightEndsTheSpeedAndWallBreakingOfALaterOne) {
    startFilledRun();
    setAllUpgradeLevels(1);
    GameLayer* run = layer();
    addPickUp(kBodyKindSpeedBurst, characterAt());
    step(1);
    EXPECT_EQ(1, run->state.speedBurstCount);
    step(119);  // 2 s later a super rocket (its own end would be at 7.5 s and 10.5 s)
    addPickUp(kBodyKindSuperRocket, characterAt());
    step(1);
    EXPECT_EQ(1, run->state.rocketCount);
    EXPECT_EQ(2, run->state.pickupCount);
    step(2 * 60 + 20);  // 4.4 s after the burst
    EXPECT_FALSE(run->state.poweredFlight) << "the burst's end stops both flights";
    EXPECT_TRUE(run->state.wallBreaking);
    step(3 * 60);  // 7.4 s
    EXPECT_FALSE(run->state.wallBreaking) << "and its later end stops the rocket's wall breaking";
    EXPECT_FALSE(run->state.magnetActive);
}

TEST_F(FillTest, TinyModeRebuildsTheBodyAtSevenTenthsAndBackEachTime) {
    startFilledRun();
    setAllUpgradeLevels(1);
    GameLayer* run = layer();
    const float full = kCharacterSize * 0.34f;
    for (int round = 0; round < 2; ++round) {
        addPickUp(kBodyKindTinyMode, characterAt());
        step(2);  // touched, then rebuilt by the next tick
        Character* character = run->character;
        EXPECT_FLOAT_EQ(0.7f, character->getSprite()->getScale());
        EXPECT_NEAR(0.7f * full, bodyRadius(*character), 0.01f) << "round " << round;
        EXPECT_EQ(1, run->state.scoreMultiplier);
        step(7 * 60 + 2);
        EXPECT_FLOAT_EQ(1.f, character->getSprite()->getScale());
        EXPECT_NEAR(full, bodyRadius(*character), 0.01f) << "round " << round;
        EXPECT_FALSE(run->state.tinyActive);
    }
}

TEST_F(FillTest, StarAddsOneStarAndPlaysNoSound) {
    startFilledRun();
    GameLayer* run = layer();
    Utility::setTotalStars(4);
    tw::AudioEngine& audio = tw::AudioEngine::getInstance();
    audio.useSilentBackend();
    Utility::setShouldPlaySounds(true);
    audio.clearCalls();
    addPickUp(kBodyKindStar, characterAt());
    step(1);
    EXPECT_EQ(5, Utility::getTotalStars());
    EXPECT_EQ(1, run->state.pickupCount);
    EXPECT_TRUE(run->state.pickedSomething);
    EXPECT_EQ(0, run->state.speedBurstCount + run->state.rocketCount);
    for (const tw::AudioCall& call : audio.calls()) {
        EXPECT_NE("playEffect", call.action) << call.file;
    }
    Utility::setShouldPlaySounds(false);
}

TEST_F(FillTest, PickUpsAreSpawnedEveryFifteenSecondsAhead) {
    startFilledRun();
    GameLayer* run = layer();
    const size_t star = run->powerUps.size();  // 0 or the run's star
    step(15 * 60 + 1);
    ASSERT_EQ(star + 1, run->powerUps.size());
    PowerUps* pickUp = run->powerUps.back().get();
    const int kind = pickUp->userData->getUserDataType();
    EXPECT_GE(kind, kBodyKindSpeedBurst);
    EXPECT_LE(kind, kBodyKindTinyMode);
    EXPECT_EQ(kGroupKindPickUp, pickUp->userData->getVirtualUserDataType());
    EXPECT_GT(pickUp->getSprite()->getPositionX(), 1.3f * kWidth - 10.f);
    EXPECT_LT(pickUp->getSprite()->getPositionY(), 0.6f * kHeight);
}

TEST_F(FillTest, SpeedBurstMultipliesByItsLevelAndNeverByZero) {
    for (const auto& [level, multiplier] : {std::pair<int, int>{3, 3}, {0, 1}}) {
        startFilledRun();
        setAllUpgradeLevels(level);
        addPickUp(kBodyKindSpeedBurst, characterAt());
        step(1);
        EXPECT_EQ(multiplier, layer()->state.scoreMultiplier) << "speed burst at level " << level;
        EXPECT_TRUE(layer()->state.magnetActive);
        stopRun();
    }
}
