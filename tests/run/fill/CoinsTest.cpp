// Coins: kinds by the coin upgrade level, collection once per coin whichever fixture Box2D
// calls A, and the magnet's hops.
#include <gtest/gtest.h>

#include <cmath>  // std::hypot

#include "engine/render/Sprite.h"         // tw::Sprite
#include "profile/Utility.h"              // Utility::setBarsInUpgrades
#include "run/objects/Character.h"                // Character
#include "run/objects/Coins.h"                    // Coins
#include "run/objects/CoinsPattern.h"             // CoinsPattern
#include "run/loop/GameLayer.h"                // GameLayer
#include "tests/run/fill/FillFixture.h"   // FillTest, FillFixture

// Samples the random choice instead of fixing its outcome: 400 draws per level must stay within 1
// to the level's highest kind, and each kind allowed there must turn up often enough.
TEST_F(FillTest, CoinKindsFollowTheCoinUpgradeLevel) {
    startFilledRun();
    struct Case {
        int level;
        int highest;
    };
    // Levels 0 and 1 both give kind 1 only, and level 7 checks that the kind stops at 4 however
    // high the upgrade goes.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{4, 4}, Case{7, 4}}) {
        Utility::setBarsInUpgrades(kPowerTypeCoins, c.level);
        int seen[5] = {0, 0, 0, 0, 0};
        for (int i = 0; i < 400; ++i) {
            const int n = CoinsPattern::coinsToDisplay();
            ASSERT_GE(n, 1);
            ASSERT_LE(n, c.highest) << "level " << c.level;
            ++seen[n];
        }
        for (int n = 1; n <= c.highest; ++n) {
            // Half of an even share is asked for, which leaves room for chance: with four kinds
            // that is 400 / 4 / 2 = 50, so each must be drawn more than 50 times.
            EXPECT_GT(seen[n], 400 / c.highest / 2) << "kind " << n << " at level " << c.level;
        }
    }
}

TEST_F(FillTest, PatternCoinsShowTheirKindAndLieInTheTables) {
    startFilledRun();
    RunProbe run = probe();
    Utility::setBarsInUpgrades(kPowerTypeCoins, 4);
    for (int i = 0; i < 6; ++i) {
        run.layer()->addCoins();
        const size_t count = run.coins().size();
        EXPECT_TRUE(count == 10 || count == 9 || count == 8) << count << " coins in one pattern";
        for (Coins* coin : run.coins()) {
            EXPECT_EQ(coin, run.coinKeyed(coin->userData->getTag())) << "coins are kept by their tag";
            EXPECT_EQ(coin->userData->getTag(), coin->getSprite()->getTag());
            const int kind = coin->userData->getUserDataType();
            // The user data type is 200 plus the kind, so 201 to 204 stand for kinds 1 to 4.
            EXPECT_GE(kind, 201);
            EXPECT_LE(kind, 204);
            EXPECT_GE(coin->getSprite()->getPositionX(), 1.25f * kWidth);
        }
        // Emptied before the next round, so that the count above is that of a single pattern.
        run.removeCoins();
    }
}

// A parameterized test cannot build on FillTest here, so it mixes in FillFixture and must start
// and stop the run itself.
class CoinContactTest : public ::testing::TestWithParam<PieceShape>, public FillFixture {
protected:
    void SetUp() override { startFilledRun(GetParam()); }
    void TearDown() override { stopRun(); }
};

// The fixture coin has two fixtures, so the character begins two contacts with it at once.
TEST_P(CoinContactTest, EveryCoinIsCountedOnce) {
    RunProbe run = probe();
    const tw::Vec2 at = characterAt();
    Coins* coin = addCoin(203, tw::Vec2(at.x + 10.f, at.y));
    // The run drops the coin from its own list during the step; this reference keeps the object
    // valid for the checks after it.
    tw::RefPtr<Coins> keep(coin);
    const int score = run.score();
    step(1);
    EXPECT_EQ(1, run.coinsCollected());
    EXPECT_TRUE(coin->collected);
    EXPECT_TRUE(run.pickedSomething());
    // At least 3, not exactly 3, because the score also grows with the passing frame.
    EXPECT_GE(run.score() - score, 3) << "a kind-3 coin adds 3";
    EXPECT_TRUE(run.coins().empty()) << "the collected coin left for x = -55 and was removed";
    EXPECT_TRUE(coin->userData->getReadyForDeletion());
    step(1);
    EXPECT_EQ(nullptr, coin->getSprite()) << "its sprite and body went at the next tick";
    EXPECT_EQ(1, run.coinsCollected());
}

// Box2D passes a polygon and circle contact with the polygon as fixture A, so the shape of the
// pieces decides which side the coin arrives on.
INSTANTIATE_TEST_SUITE_P(BothFixtureOrders, CoinContactTest,
                         ::testing::Values(PieceShape::Box, PieceShape::Circle),
                         [](const ::testing::TestParamInfo<PieceShape>& info) {
                             return info.param == PieceShape::Box ? "CoinIsA" : "CharacterIsA";
                         });

TEST_F(FillTest, MagnetHopsTowardsTheCharacterAndKeepsHoppingAfterItEnds) {
    startFilledRun();
    RunProbe run = probe();
    run.putCharacterAt(tw::Vec2(460.f, 160.f));
    Coins* coin = addCoin(201, tw::Vec2(20.f, 120.f));
    run.setPower(Power::Magnet, true);
    step(1);
    ASSERT_TRUE(coin->userData->magnetApplied);
    // Switched off once the coin is marked, so the remaining hops show that they depend on the
    // coin's mark and not on the power.
    run.setPower(Power::Magnet, false);
    step(4);  // the first hop of 0.05 s is done
    const tw::Vec2 after = coin->getSprite()->getPosition();
    const float dx = after.x - 20.f, dy = after.y - 120.f;
    // A hop covers 100 points along the line to the character, which is 440 to the right and 40
    // up, hence the slope of 40 / 440.
    EXPECT_NEAR(100.f, std::hypot(dx, dy), 0.5f);
    EXPECT_NEAR(40.f / 440.f, dy / dx, 0.01f) << "towards the character";

    step(12);  // two more hops, without the magnet, and no scrolling
    const tw::Vec2 later = coin->getSprite()->getPosition();
    EXPECT_NEAR(300.f, std::hypot(later.x - 20.f, later.y - 120.f), 2.f);
    EXPECT_FALSE(run.power(Power::Magnet));
}

TEST_F(FillTest, MagnetTakesOnlyCoinsInTheLeftHalf) {
    startFilledRun();
    RunProbe run = probe();
    Coins* near = addCoin(201, tw::Vec2(0.5f * kWidth, 100.f));
    // The left half includes its border: the coin exactly on it is taken, the one 10 points beyond
    // is not.
    Coins* far = addCoin(201, tw::Vec2(0.5f * kWidth + 10.f, 100.f));
    run.setPower(Power::Magnet, true);
    step(1);
    EXPECT_TRUE(near->userData->magnetApplied);
    EXPECT_FALSE(far->userData->magnetApplied);
    // One frame scrolls a free coin 4 points left, from 10 to 6 past the middle.
    EXPECT_FLOAT_EQ(0.5f * kWidth + 6.f, far->getSprite()->getPositionX()) << "it scrolls";
}
