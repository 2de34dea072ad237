// Menus through the real touch dispatcher: activation on release, claiming and priority,
// disabled items and menus, pressed pictures, alignment, toggles.
#include <gtest/gtest.h>

#include <vector>  // std::vector

#include "engine/core/Layer.h"   // Layer
#include "engine/ui/Menu.h"      // Menu
#include "engine/ui/MenuItem.h"  // MenuItem, MenuItemSprite, MenuItemToggle
#include "tests/engine/widgets/StageFixture.h"

namespace tw {
namespace {

/// A picture stand-in: an empty node of a given size.
Node* picture(float w, float h) {
    Node* node = Node::create();
    node->setContentSize(Size(w, h));
    return node;
}

/// A layer that claims every touch and counts them.
class CountingLayer : public Layer {
public:
    static CountingLayer* create() { return createAndInit<CountingLayer>(); }
    bool onTouchBegan(const Touch&) override { ++began; return true; }
    void onTouchEnded(const Touch&) override { ++ended; }
    int began = 0, ended = 0;
};

class MenuTest : public StageTest {
protected:
    /// A 40 × 20 sprite item with tag 7 centred at (100, 100), recording its activations.
    void SetUp() override {
        StageTest::SetUp();
        normal = picture(40, 20);
        pressed = picture(40, 20);
        disabled = picture(40, 20);
        item = MenuItemSprite::create(normal, pressed, disabled, [this](Node* sender) { senders.push_back(sender); });
        item->setTag(7);
        menu = Menu::create({item});
        menu->setPosition(Vec2(100, 100));
        scene->addChild(menu);
    }

    Node *normal = nullptr, *pressed = nullptr, *disabled = nullptr;
    MenuItemSprite* item = nullptr;
    Menu* menu = nullptr;
    std::vector<Node*> senders;
};

TEST_F(MenuTest, ActivatesOnReleaseInsideWithTheItemAsSender) {
    press(Vec2(110, 105));
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(senders.empty()) << "activation must wait for the release";
    release(Vec2(112, 104));
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], item);
    EXPECT_EQ(senders[0]->getTag(), 7);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
}

TEST_F(MenuTest, ReleaseOutsideDoesNotActivate) {
    press(Vec2(100, 100));
    moveTo(Vec2(200, 200));
    EXPECT_FALSE(item->isSelected()) << "moving off the item releases its pressed look";
    release(Vec2(200, 200));
    EXPECT_TRUE(senders.empty());
    // Moving back onto the item before lifting still counts.
    press(Vec2(100, 100));
    moveTo(Vec2(300, 300));
    moveTo(Vec2(101, 101));
    release(Vec2(101, 101));
    EXPECT_EQ(senders.size(), 1u);
}

TEST_F(MenuTest, ClaimsBeforeLayersAndLetsMissesThrough) {
    CountingLayer* layer = CountingLayer::create();
    layer->setTouchEnabled(true);  // priority 0
    scene->addChild(layer);
    tap(Vec2(100, 100));
    EXPECT_EQ(senders.size(), 1u);
    EXPECT_EQ(layer->began, 0) << "the menu claimed the touch on its item";
    tap(Vec2(300, 300));
    EXPECT_EQ(layer->began, 1) << "a touch off every item is not claimed";
    EXPECT_EQ(layer->ended, 1);

    // A layer with a more urgent priority than the menu sees the touch first.
    layer->setTouchPriority(-200);
    tap(Vec2(100, 100));
    EXPECT_EQ(layer->began, 2);
    EXPECT_EQ(senders.size(), 1u);
}

TEST_F(MenuTest, DisabledItemsAndMenusClaimNothing) {
    CountingLayer* layer = CountingLayer::create();
    layer->setTouchEnabled(true);
    scene->addChild(layer);

    item->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(normal->isVisible());
    tap(Vec2(100, 100));
    EXPECT_TRUE(senders.empty());
    EXPECT_EQ(layer->began, 1);

    item->setEnabled(true);
    menu->setEnabled(false);
    tap(Vec2(100, 100));
    EXPECT_TRUE(senders.empty());
    EXPECT_EQ(layer->began, 2);

    // Disabling the menu while a finger is down drops the touch.
    menu->setEnabled(true);
    press(Vec2(100, 100));
    menu->setEnabled(false);
    release(Vec2(100, 100));
    EXPECT_TRUE(senders.empty());

    // A hidden menu is not offered touches at all.
    menu->setEnabled(true);
    menu->setVisible(false);
    tap(Vec2(100, 100));
    EXPECT_TRUE(senders.empty());
}

TEST_F(MenuTest, HandlerMayRemoveTheMenuDuringActivation) {
    item->setCallback([this](Node* sender) {
        senders.push_back(sender);
        menu->removeFromParent();
    });
    tap(Vec2(100, 100));
    EXPECT_EQ(senders.size(), 1u);
    frames(1);  // drains the pool: the menu and item are freed
    tap(Vec2(100, 100));
    EXPECT_EQ(senders.size(), 1u);
}

TEST_F(MenuTest, AlignsItemsWithPadding) {
    Menu* column = Menu::create({MenuItem::create(), MenuItem::create(), MenuItem::create()});
    const float heights[3] = {20, 40, 10};
    for (int i = 0; i < 3; ++i) column->getChildren()[i]->setContentSize(Size(30 + 10.f * i, heights[i]));
    column->alignItemsVertically(10.f);  // total 20 + 40 + 10 + 2 × 10 = 90
    EXPECT_FLOAT_EQ(column->getChildren()[0]->getPositionY(), 35.f);
    EXPECT_FLOAT_EQ(column->getChildren()[1]->getPositionY(), -5.f);
    EXPECT_FLOAT_EQ(column->getChildren()[2]->getPositionY(), -40.f);
    EXPECT_FLOAT_EQ(column->getChildren()[1]->getPositionX(), 0.f);

    column->alignItemsHorizontally(5.f);  // widths 30, 40, 50 + 2 × 5 = 130
    EXPECT_FLOAT_EQ(column->getChildren()[0]->getPositionX(), -50.f);
    EXPECT_FLOAT_EQ(column->getChildren()[1]->getPositionX(), -10.f);
    EXPECT_FLOAT_EQ(column->getChildren()[2]->getPositionX(), 40.f);
    EXPECT_FLOAT_EQ(column->getChildren()[2]->getPositionY(), 0.f);
}

TEST_F(MenuTest, ToggleFlipsBeforeTheHandlerReadsIt) {
    std::vector<unsigned> seen;
    MenuItemToggle* toggle = nullptr;
    MenuItem* on = MenuItemSprite::create(picture(30, 30), nullptr);
    MenuItem* off = MenuItemSprite::create(picture(30, 30), nullptr);
    on->setTag(1);
    off->setTag(2);
    toggle = MenuItemToggle::create([&](Node* sender) {
        EXPECT_EQ(sender, toggle);
        seen.push_back(toggle->getSelectedIndex());
    }, {on, off});
    Menu* switchMenu = Menu::create({toggle});
    switchMenu->setPosition(Vec2(400, 50));
    scene->addChild(switchMenu);

    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getSelectedItem(), on);
    tap(Vec2(400, 50));
    tap(Vec2(400, 50));
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0}));
    EXPECT_EQ(toggle->getSelectedItem()->getTag(), 1);

    toggle->setSelectedIndex(1);  // set by code: no handler call
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(toggle->getSelectedItem(), off);
    EXPECT_EQ(off->getParent(), toggle);
    EXPECT_EQ(on->getParent(), nullptr);
    toggle->setSelectedIndex(9);  // out of range: ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);

    // n states wrap around.
    MenuItemToggle* three = MenuItemToggle::create(nullptr, {MenuItem::create(), MenuItem::create(), MenuItem::create()});
    for (int i = 0; i < 4; ++i) three->activate();
    EXPECT_EQ(three->getSelectedIndex(), 1u);
}

}  // namespace
}  // namespace tw
