// The main menu in process, frame by frame: the idle cycle's timing on the first display and
// after a tap, the freeze and thaw around the platform's pages (the badge stays still), and
// the back key's quit request, once per press.
#include <string>  // std::string
#include <vector>  // std::vector

#include <gtest/gtest.h>

#include "engine/bridge/NativeBridge.h"  // tw::NativeBridge
#include "engine/render/ParticleSystem.h"  // tw::ParticleSystem::isActive (the stars shown)
#include "engine/render/Sprite.h"        // tw::Sprite
#include "engine/render/SpriteFrame.h"   // tw::SpriteFrame::getName
#include "engine/ui/MenuItem.h"          // tw::MenuItemSprite
#include "menus/MainMenuLayer.h"
#include "menus/MainMenuScene.h"
#include "tests/menus/MenuFixture.h"

namespace {

/// The first node under `node` (depth first) for which `match` holds, or null.
template <class Match>
tw::Node* findNode(tw::Node* node, Match match) {
    if (!node) return nullptr;
    if (match(node)) return node;
    for (tw::Node* child : node->getChildren())
        if (tw::Node* found = findNode(child, match)) return found;
    return nullptr;
}

/// The item whose normal picture's frame name starts with `prefix` ("char" for the carousel).
tw::MenuItemSprite* itemShowing(tw::Node* root, const std::string& prefix) {
    return static_cast<tw::MenuItemSprite*>(findNode(root, [&](tw::Node* node) {
        auto* item = dynamic_cast<tw::MenuItemSprite*>(node);
        auto* picture = item ? dynamic_cast<tw::Sprite*>(item->getNormalImage()) : nullptr;
        return picture && picture->getSpriteFrame() &&
               picture->getSpriteFrame()->getName().compare(0, prefix.size(), prefix) == 0;
    }));
}

MainMenuLayer* menuLayer(tw::Node* scene) {
    return static_cast<MainMenuLayer*>(
        findNode(scene, [](tw::Node* node) { return dynamic_cast<MainMenuLayer*>(node) != nullptr; }));
}

class MainMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        tw::NativeBridge::getInstance().reset();
        seedRandomGenerator(11);
    }
    void TearDown() override {
        tw::NativeBridge::getInstance().reset();
        MenuTest::TearDown();
    }
    /// Frames (counted from now, 1 = the next) at which the stars appear and go, over `frames`.
    static std::vector<int> starsChanges(int frames) {
        std::vector<int> changes;
        bool shown = false;
        for (int frame = 1; frame <= frames; ++frame) {
            step();
            tw::MenuItemSprite* item = itemShowing(running(), "char");
            auto* stars = item ? dynamic_cast<tw::ParticleSystem*>(item->getChildByTag(MainMenuLayer::kStarsParticleTag))
                               : nullptr;
            const bool now = stars && stars->isActive();
            if (now != shown) changes.push_back(frame);
            shown = now;
        }
        return changes;
    }
};

}  // namespace

// Every cycle shows stars (with or without a spin): 2 s after the display, for 3 s on the first
// display and for 2 s after a tap.
TEST_F(MainMenuTest, TheIdleCycleWaitsTwoAndThreeSecondsFirstAndTwoAndTwoAfterATap) {
    show(MainMenuScene::create());
    const std::vector<int> first = starsChanges(600);
    ASSERT_GE(first.size(), 4u);
    EXPECT_NEAR(119, first[0], 2) << "stars after 2 s";
    EXPECT_NEAR(first[0] + 180, first[1], 2) << "for 3 s";
    EXPECT_NEAR(first[1] + 120, first[2], 2) << "the next cycle 2 s later";

    tw::MenuItemSprite* character = itemShowing(running(), "char0_");
    ASSERT_NE(nullptr, character);
    character->activate();  // the tap
    ASSERT_NE(nullptr, itemShowing(running(), "char1_")) << "Sistah after the first tap";
    const std::vector<int> after = starsChanges(500);
    ASSERT_GE(after.size(), 3u);
    EXPECT_NEAR(120, after[0], 2);
    EXPECT_NEAR(after[0] + 120, after[1], 2) << "for 2 s after a tap";
    EXPECT_NEAR(after[1] + 120, after[2], 2);
}

TEST_F(MainMenuTest, ThePlatformsPagesFreezeTheMenuAndThawOnlyTheCharacter) {
    Utility::setTotalCoins(100000);  // the upgrades badge shows and pulses
    show(MainMenuScene::create());
    step(10);
    tw::MenuItemSprite* character = itemShowing(running(), "char0_");
    tw::MenuItemSprite* upgrades = itemShowing(running(), "btnUpgrades");
    ASSERT_TRUE(character && upgrades);
    tw::Node* badge = upgrades->getNormalImage()->getChildren().front();
    ASSERT_EQ(1u, badge->getNumberOfRunningActions()) << "the badge pulses";
    ASSERT_GT(character->getNumberOfRunningActions(), 0u) << "the character bobs";

    tw::NativeBridge::getInstance().post("stopAnimations");
    step();
    EXPECT_EQ(0u, character->getNumberOfRunningActions());
    EXPECT_EQ(0u, menuLayer(running())->getNumberOfRunningActions()) << "no idle cycle";
    EXPECT_EQ(0u, badge->getNumberOfRunningActions());

    tw::NativeBridge::getInstance().post("startAnimations");
    step();
    EXPECT_EQ(1u, character->getNumberOfRunningActions()) << "the bob again";
    EXPECT_EQ(1u, menuLayer(running())->getNumberOfRunningActions()) << "the idle cycle again";
    EXPECT_EQ(1u, static_cast<tw::Node*>(character->getNormalImage())->getNumberOfRunningActions())
        << "the frame animation again";
    EXPECT_EQ(0u, badge->getNumberOfRunningActions()) << "the badge is not restarted";
    const std::vector<int> changes = starsChanges(200);
    ASSERT_FALSE(changes.empty()) << "the idle cycle runs";
}

TEST_F(MainMenuTest, EachBackKeyPressAddsTheQuitCallbackAndSendsQuitGame) {
    show(MainMenuScene::create());
    MainMenuLayer* layer = menuLayer(running());
    ASSERT_NE(nullptr, layer);
    tw::NativeBridge& bridge = tw::NativeBridge::getInstance();
    bridge.clearSentMessages();
    layer->onBackKey();
    layer->onBackKey();
    int quits = 0;
    for (const auto& message : bridge.sentMessages()) quits += message.name == "quitGame";
    EXPECT_EQ(2, quits);
    EXPECT_EQ(2u, bridge.callbackCount("MenuSceneSelectors"));
    EXPECT_EQ(2u, bridge.callbackCount("getCoinsSelector")) << "stop and start, while the menu shows";
}

// A tap while the character spins shows the next one where the display belongs: the end of the
// old spin must not move the new picture.
TEST_F(MainMenuTest, ATapDuringASpinLeavesTheNextCharacterInPlace) {
    for (long seed = 1; seed < 40; ++seed) {
        seedRandomGenerator(seed);
        show(MainMenuScene::create());
        step(125);  // the idle cycle acted at 2 s
        tw::MenuItemSprite* character = itemShowing(running(), "char0_");
        ASSERT_NE(nullptr, character);
        tw::Node* picture = character->getNormalImage();
        if (picture->getAnchorPoint().x != 0.5f) continue;  // stars only this time: try another seed
        character->activate();
        step(90);  // past the old spin's end
        tw::MenuItemSprite* next = itemShowing(running(), "char1_");
        ASSERT_NE(nullptr, next);
        EXPECT_EQ(0.f, next->getNormalImage()->getPositionX());
        EXPECT_EQ(0.f, next->getNormalImage()->getPositionY());
        EXPECT_EQ(0.f, next->getNormalImage()->getAnchorPoint().x);
        return;
    }
    FAIL() << "no seed spun the character at the first cycle";
}
