// The upgrade shop on the real binary, driven by scripted taps as a player would: a level costs
// exactly its price, what cannot be bought changes nothing, a pack adds three and selects its
// extra, a toggle selects an owned extra, a purchase keeps the list's scroll, a press that turns
// into a drag buys nothing, and the list scrolls by drag and by wheel.
#include "tests/menus/BinaryFixture.h"

namespace {

class ShopBinary : public BinaryMenuTest {
protected:
    /// Where the top row's upgrade button is on a fresh shop (the layout is the same whatever
    /// the profile holds, as long as the top row has a button).
    Touchable topUpgradeButton() {
        writeProfile({{"totalCoins", 2500}});
        const auto trace = run("upgrade", "", 2);
        return find(trace, 1, "btnUpgrade.png");
    }
};

TEST_F(ShopBinary, ALevelCostsExactlyItsPriceAndWhatCannotBeBoughtChangesNothing) {
    const Touchable button = topUpgradeButton();
    struct Case { const char* what; int coins; int level; int coinsAfter; int levelAfter; };
    const Case cases[] = {
        {"level 0 with 2500 coins", 2500, 0, 1500, 1},
        {"level 1 costs 3000: too few coins", 2500, 1, 2500, 1},
        {"the top level", 100000, 5, 100000, 5},
        {"exactly the price", 12000, 4, 0, 5},
    };
    for (const Case& c : cases) {
        writeProfile({{"totalCoins", c.coins}, {"keyForBarsInUpgrades_0", c.level}, {"keyForBarsInUpgrades_1", 1}});
        const auto trace = run("upgrade", tap(3, button), 8);
        EXPECT_EQ(c.coinsAfter, profileInt("totalCoins")) << c.what;
        EXPECT_EQ(c.levelAfter, profileInt("keyForBarsInUpgrades_0")) << c.what;
        EXPECT_EQ(1, profileInt("keyForBarsInUpgrades_1")) << c.what << ": the row below is untouched";
        // The rebuilt shop shows the profile's figures.
        EXPECT_EQ("\"" + std::to_string(c.coinsAfter) + "\"", value(trace.back(), "coins")) << c.what;
    }
}

TEST_F(ShopBinary, APackAddsThreeSelectsItsExtraAndShowsItsToggle) {
    writeProfile({{"totalCoins", 2500}, {"totalMysteryBox", 1}});
    const Touchable extrasTab = find(run("upgrade", "", 2), 1, "btnExtra.png");
    const auto probe = run("upgrade", tap(2, extrasTab), 5);
    const Touchable buy = find(probe, 5, "btnBuy3.png");  // the top row: the mystery box
    const auto trace = run("upgrade", tap(2, extrasTab) + tap(5, buy), 10);
    EXPECT_EQ(0, profileInt("totalCoins")) << "2500 for the pack, all there was";
    EXPECT_EQ(4, profileInt("totalMysteryBox"));
    EXPECT_EQ(500, profileInt("selectedExtrasPower"));
    const std::string list = value(trace.back(), "list");
    EXPECT_NE(std::string::npos, list.find("\"page\":\"extras\"")) << "rebuilt on the extras page: " << list;
    EXPECT_NE(std::string::npos, list.find("{\"extra\":0,\"owned\":4,\"price\":2500,\"toggle\":\"off\",\"badge\":\"4\"}"))
        << "shown, and in state 0 although the pack selected its extra; the icon's badge counts the pack: " << list;
}

TEST_F(ShopBinary, AToggleSelectsAnOwnedExtraBelowTheFoldReachedByTheWheel) {
    writeProfile({{"totalCoins", 0}, {"totalWideLaneSpecial", 2}});
    const Touchable extrasTab = find(run("upgrade", "", 2), 1, "btnExtra.png");
    const std::string toExtrasAndDown = tap(2, extrasTab) + "5 wheel 0.6 0.5 -3\n";
    const auto probe = run("upgrade", toExtrasAndDown, 8);
    const Touchable toggle = find(probe, 8, "btnExtrasPlus.png");
    const auto trace = run("upgrade", toExtrasAndDown + tap(8, toggle), 12);
    EXPECT_EQ(504, profileInt("selectedExtrasPower")) << "the wide-lane special";
    EXPECT_NE(std::string::npos, value(trace.back(), "list").find("{\"extra\":4,\"owned\":2,\"price\":1000,\"toggle\":\"on\",\"badge\":\"2\"}"));
    EXPECT_EQ(0, profileInt("totalCoins"));
}

TEST_F(ShopBinary, ThePurchaseRebuildKeepsTheListWhereThePlayerScrolledIt) {
    writeProfile({{"totalCoins", 100000}});
    const Touchable extrasTab = find(run("upgrade", "", 2), 1, "btnExtra.png");
    const std::string toExtrasAndDown = tap(2, extrasTab) + "5 wheel 0.6 0.5 -3\n";
    const auto probe = run("upgrade", toExtrasAndDown, 12);
    const std::string scrolled = value(probe[11], "offset");
    ASSERT_NE(value(probe[3], "offset"), scrolled) << "the wheel scrolls the extras list";
    const Touchable buy = find(probe, 11, "btnBuy3.png", false);  // the lowest pack in view
    const auto trace = run("upgrade", toExtrasAndDown + tap(12, buy), 20);
    EXPECT_LT(profileInt("totalCoins"), 100000) << "a pack was bought";
    EXPECT_EQ(scrolled, value(trace.back(), "offset")) << "the rebuilt list: " << value(trace.back(), "list");
}

TEST_F(ShopBinary, APressThatTurnsIntoADragBuysNothing) {
    const Touchable button = topUpgradeButton();
    writeProfile({{"totalCoins", 2500}});
    const std::string x = std::to_string(button.cx()), y = std::to_string(button.cy());
    const std::string dragged = "3 down " + x + " " + y + "\n4 move " + x + " " + std::to_string(button.cy() - 0.08f) +
                                "\n5 move " + x + " " + y + "\n6 up " + x + " " + y + "\n";
    run("upgrade", dragged, 12);
    EXPECT_EQ(2500, profileInt("totalCoins")) << "a drag that ends on the button does not press it";
    run("upgrade", tap(3, button), 8);
    EXPECT_EQ(1500, profileInt("totalCoins")) << "a plain tap on the same spot buys";
}

}  // namespace
