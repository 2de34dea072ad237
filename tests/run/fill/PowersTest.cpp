// Pick-ups and stars: each power's length at upgrade level 1, overlapping powers ending each
// other's flags, tiny mode's body rebuilt at 0.7 and back, and the star.
#include <gtest/gtest.h>

#include <box2d/box2d.h>  // b2Body, b2Fixture, b2CircleShape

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

// Checks how long pick-ups last, what they change and what they count. A test puts a pick-up on
// the character's centre, so the next physics step takes it, then steps the run at 60 frames a
// second and reads flags and counters through the probe. Upgrade levels set the durations and the
// multiplier, so tests that depend on them set every level before placing the pick-up. Levels,
// stars and the sound setting belong to Utility, not to the run.
void setAllUpgradeLevels(int level) {
    for (int power = 0; power < kPowerTypeCount; ++power) {
        Utility::setBarsInUpgrades(static_cast<PowerType>(power), level);
    }
}

// Gives the radius in points, the unit of the sizes it is compared with, while Box2D holds metres.
// A body without a fixture gives 0, which fails the comparisons instead of crashing.
float bodyRadius(const Character& character) {
    const b2Fixture* fixture = character.body->GetFixtureList();
    return fixture ? fixture->GetShape()->m_radius * kPointsPerMeter : 0.f;
}

// One row follows one flag, so a pick-up that sets two flags with different ends needs two rows.
// The flag text only labels failures; power is what is asked.
struct Duration {
    int kind;
    const char* flag;
    Power power;
    float seconds;  // from the pick-up until the flag clears
};

}  // namespace

TEST_F(FillTest, EachPowerLastsItsTimeAtLevelOne) {
    const Duration table[] = {
        {kBodyKindSpeedBurst, "poweredFlight", Power::PoweredFlight, 4.3f},
        {kBodyKindSpeedBurst, "wallBreaking", Power::WallBreaking, 7.3f},
        {kBodyKindSuperRocket, "poweredFlight", Power::PoweredFlight, 5.5f},
        {kBodyKindSuperRocket, "magnetActive", Power::Magnet, 8.5f},
        {kBodyKindBubbleShield, "shieldActive", Power::Shield, 9.f},
        {kBodyKindTinyMode, "tinyActive", Power::Tiny, 7.f},
        {kBodyKindTinyMode, "magnetActive", Power::Magnet, 7.f},
    };
    for (const Duration& d : table) {
        // Each row gets a fresh run, so no flag or timer from the row before can reach it.
        // TearDown comes only after the whole table, hence the stopRun at the end of the loop.
        startFilledRun();
        setAllUpgradeLevels(1);
        RunProbe run = probe();
        addPickUp(d.kind, characterAt());
        step(1);  // touched in this frame's physics step
        ASSERT_TRUE(run.pickUps().empty()) << d.kind << ": the pick-up is taken";
        ASSERT_TRUE(run.power(d.power)) << d.kind << " " << d.flag;
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 4.3 s gives 258. With the step above, the flag is checked after 256 frames,
        // still set, and after 261, cleared.
        const int frames = static_cast<int>(d.seconds * 60.f + 0.5f);
        step(frames - 3);
        EXPECT_TRUE(run.power(d.power)) << d.kind << " " << d.flag << " still set at " << frames - 2;
        step(5);
        EXPECT_FALSE(run.power(d.power)) << d.kind << " " << d.flag << " cleared by " << frames + 3;
        EXPECT_FALSE(run.controlsLocked()) << d.kind << ": the character survived";
        stopRun();
    }
}

// Both powers share their flags, and an end clears a flag without asking which pick-up set it. The
// burst's ends at 4.3 s and 7.3 s therefore cut short the rocket taken at 2 s.
TEST_F(FillTest, EarlierFlightEndsTheSpeedAndWallBreakingOfALaterOne) {
    startFilledRun();
    setAllUpgradeLevels(1);
    RunProbe run = probe();
    addPickUp(kBodyKindSpeedBurst, characterAt());
    step(1);
    EXPECT_EQ(1, run.speedBurstCount());
    step(119);  // 2 s later a super rocket (its own end would be at 7.5 s and 10.5 s)
    addPickUp(kBodyKindSuperRocket, characterAt());
    step(1);
    EXPECT_EQ(1, run.rocketCount());
    EXPECT_EQ(2, run.pickupCount());
    // This makes 261 frames since the burst was placed, 4.35 s, just past the end of its flight at
    // 4.3 s.
    step(2 * 60 + 20);  // 4.4 s after the burst
    EXPECT_FALSE(run.power(Power::PoweredFlight)) << "the burst's end stops both flights";
    EXPECT_TRUE(run.power(Power::WallBreaking));
    step(3 * 60);  // 7.4 s
    EXPECT_FALSE(run.power(Power::WallBreaking)) << "and its later end stops the rocket's wall breaking";
    // The rocket's own magnet would have lasted until 10.5 s, so the burst's later end clears this
    // flag too.
    EXPECT_FALSE(run.power(Power::Magnet));
}

TEST_F(FillTest, TinyModeRebuildsTheBodyAtSevenTenthsAndBackEachTime) {
    startFilledRun();
    setAllUpgradeLevels(1);
    RunProbe run = probe();
    const float full = kCharacterSize * 0.34f;
    // The second round would show a scale that builds up: 0.7 applied to an already reduced body
    // would give 0.49 of the full radius.
    for (int round = 0; round < 2; ++round) {
        addPickUp(kBodyKindTinyMode, characterAt());
        step(2);  // touched, then rebuilt by the next tick
        Character* character = run.character();
        EXPECT_FLOAT_EQ(0.7f, character->getSprite()->getScale());
        EXPECT_NEAR(0.7f * full, bodyRadius(*character), 0.01f) << "round " << round;
        EXPECT_EQ(1, run.scoreMultiplier());
        // Together with the two steps above this is 424 frames, four more than the 420 of tiny
        // mode's 7 s, which leaves time for the body to be rebuilt.
        step(7 * 60 + 2);
        EXPECT_FLOAT_EQ(1.f, character->getSprite()->getScale());
        EXPECT_NEAR(full, bodyRadius(*character), 0.01f) << "round " << round;
        EXPECT_FALSE(run.power(Power::Tiny));
    }
}

TEST_F(FillTest, StarAddsOneStarAndPlaysNoSound) {
    startFilledRun();
    RunProbe run = probe();
    Utility::setTotalStars(4);
    tw::AudioEngine& audio = tw::AudioEngine::getInstance();
    // The silent backend goes in before sounds are enabled. Sounds must be on, or the missing
    // effect would prove nothing, and the call list is cleared last so that it holds only what the
    // star causes.
    audio.useSilentBackend();
    Utility::setShouldPlaySounds(true);
    audio.clearCalls();
    addPickUp(kBodyKindStar, characterAt());
    step(1);
    EXPECT_EQ(5, Utility::getTotalStars());
    EXPECT_EQ(1, run.pickupCount());
    EXPECT_TRUE(run.pickedSomething());
    EXPECT_EQ(0, run.speedBurstCount() + run.rocketCount());
    for (const tw::AudioCall& call : audio.calls()) {
        EXPECT_NE("playEffect", call.action) << call.file;
    }
    Utility::setShouldPlaySounds(false);
}

TEST_F(FillTest, PickUpsAreSpawnedEveryFifteenSecondsAhead) {
    startFilledRun();
    RunProbe run = probe();
    const size_t star = run.pickUps().size();  // 0 or the run's star
    // One frame beyond 15 s, so the first spawn has happened and the second is still far off.
    step(15 * 60 + 1);
    ASSERT_EQ(star + 1, run.pickUps().size());
    PowerUps* pickUp = run.pickUps().back();
    const int kind = pickUp->userData->getUserDataType();
    EXPECT_GE(kind, kBodyKindSpeedBurst);
    EXPECT_LE(kind, kBodyKindTinyMode);
    EXPECT_EQ(kGroupKindPickUp, pickUp->userData->getVirtualUserDataType());
    // The 10 points of slack allow for the pick-up having scrolled left since it was placed.
    EXPECT_GT(pickUp->getSprite()->getPositionX(), 1.3f * kWidth - 10.f);
    EXPECT_LT(pickUp->getSprite()->getPositionY(), 0.6f * kHeight);
}

TEST_F(FillTest, SpeedBurstMultipliesByItsLevelAndNeverByZero) {
    // Level 3 multiplies by 3. Level 0 used directly would wipe out the points, so it has to give
    // 1.
    for (const auto& [level, multiplier] : {std::pair<int, int>{3, 3}, {0, 1}}) {
        startFilledRun();
        setAllUpgradeLevels(level);
        addPickUp(kBodyKindSpeedBurst, characterAt());
        step(1);
        EXPECT_EQ(multiplier, probe().scoreMultiplier()) << "speed burst at level " << level;
        EXPECT_TRUE(probe().power(Power::Magnet));
        stopRun();
    }
}
