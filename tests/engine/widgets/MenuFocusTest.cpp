// Menu focus without a pointer: arrows / D-pad move between the buttons of whatever menus are on
// the stage, Return / A press the focused one, a modal dialog keeps the focus to itself, hidden
// and disabled buttons are skipped, a touch hides the focus, and the highlight is drawn.
#include <gtest/gtest.h>

#include <map>     // std::map
#include <memory>  // std::unique_ptr
#include <string>  // std::string
#include <vector>  // std::vector

#include "engine/backend/InputRouter.h"                // InputRouter
#include "engine/backend/headless/OffscreenSurface.h"  // OffscreenSurface (the highlight's pixels)
#include "engine/render/LayerColor.h"                  // LayerColor (button pictures)
#include "engine/ui/Menu.h"                            // Menu
#include "engine/ui/MenuFocus.h"                       // MenuFocus
#include "engine/ui/MenuItem.h"                        // MenuItemSprite
#include "engine/ui/ScrollView.h"                      // ScrollView
#include "tests/engine/widgets/StageFixture.h"         // StageTest

namespace tw {
namespace {

using Direction = MenuFocus::Direction;

class MenuFocusTest : public StageTest {
protected:
    void TearDown() override {
        MenuFocus::getInstance().hide();
        StageTest::TearDown();
    }
    // A 60 x 30 button at (x, y) of the menu (whose origin is the screen centre, 240 x 160).
    MenuItem* button(const std::string& name, float x, float y) {
        MenuItem* item = MenuItemSprite::create(LayerColor::create(Color4B(90, 90, 90, 255), 60, 30), nullptr,
                                                [this, name](Node*) { pressed.push_back(name); });
        item->setPosition(Vec2(x, y));
        names[item] = name;
        return item;
    }
    std::string focused() {
        MenuItem* item = MenuFocus::getInstance().focusedItem();
        return item ? names[item] : "(none)";
    }
    // Two columns of two: a b / c d.
    Menu* grid() {
        Menu* menu = Menu::create({button("a", -50, 40), button("b", 50, 40), button("c", -50, -40), button("d", 50, -40)});
        scene->addChild(menu);
        return menu;
    }
    std::map<MenuItem*, std::string> names;
    std::vector<std::string> pressed;
    InputRouter input;
};

TEST_F(MenuFocusTest, ArrowsMoveToTheNeighbourAndReturnPressesIt) {
    grid();
    EXPECT_EQ(focused(), "(none)") << "hidden until asked for";
    EXPECT_FALSE(MenuFocus::getInstance().press()) << "nothing is pressed while the focus is hidden";
    const struct { Direction move; const char* lands; } path[] = {
        {Direction::Down, "a"},   // the first move shows the focus on the top-left button
        {Direction::Down, "c"},  {Direction::Right, "d"}, {Direction::Right, "d"},  // no button further right
        {Direction::Up, "b"},    {Direction::Left, "a"},
    };
    for (const auto& step : path) {
        input.moveFocus(step.move);
        EXPECT_EQ(focused(), step.lands);
    }
    input.confirm();
    EXPECT_EQ(pressed, std::vector<std::string>{"a"});
}

TEST_F(MenuFocusTest, ControllerAPressesAFocusedButtonAndThrustsOtherwise) {
    grid();
    std::vector<char> touches;
    struct Recorder : Layer {
        std::vector<char>* log = nullptr;
        bool onTouchBegan(const Touch&) override { log->push_back('b'); return true; }
        void onTouchEnded(const Touch&) override { log->push_back('e'); }
    };
    auto* layer = createAndInit<Recorder>();
    layer->log = &touches;
    layer->setTouchEnabled(true);
    scene->addChild(layer);

    input.controllerADown();  // no focus shown: A holds a touch like Space
    input.controllerAUp();
    EXPECT_EQ(touches, (std::vector<char>{'b', 'e'}));
    EXPECT_TRUE(pressed.empty());

    input.moveFocus(Direction::Right);
    input.controllerADown();
    input.controllerAUp();
    EXPECT_EQ(pressed, std::vector<std::string>{"a"});
    EXPECT_EQ(touches.size(), 2u) << "the press was a button press, not a thrust";

    input.pointerDown(InputRouter::kMouseTouch, Vec2(5, 5));  // a click hides the focus
    input.pointerUp(InputRouter::kMouseTouch, Vec2(5, 5));
    EXPECT_EQ(focused(), "(none)");
}

TEST_F(MenuFocusTest, SkipsHiddenAndDisabledButtonsAndADialogKeepsTheFocus) {
    Menu* menu = grid();
    MenuItem* a = menu->getChildren()[0] ? static_cast<MenuItem*>(menu->getChildren()[0]) : nullptr;
    a->setEnabled(false);
    static_cast<MenuItem*>(menu->getChildren()[1])->setVisible(false);
    input.moveFocus(Direction::Down);
    EXPECT_EQ(focused(), "c") << "a is disabled and b hidden";

    // A second menu of its own touch priority (a list beside its screen's buttons) is reached too.
    Menu* side = Menu::create({button("side", -180, -40)});
    side->setTouchPriority(kMenuTouchPriority - 1);
    scene->addChild(side);
    input.moveFocus(Direction::Left);
    EXPECT_EQ(focused(), "side");

    // A modal overlay with its own button: only it can take the focus now.
    auto* overlay = Layer::create();
    overlay->setModal(true);
    overlay->addChild(Menu::create({button("ok", 0, -100)}));
    scene->addChild(overlay, 10);
    EXPECT_EQ(focused(), "(none)") << "the focused button is under the dialog now";
    input.moveFocus(Direction::Up);
    EXPECT_EQ(focused(), "ok");
    for (Direction d : {Direction::Up, Direction::Left, Direction::Right, Direction::Down}) {
        input.moveFocus(d);
        EXPECT_EQ(focused(), "ok") << "the focus never leaves the dialog";
    }
    input.confirm();
    EXPECT_EQ(pressed, std::vector<std::string>{"ok"});
}

TEST_F(MenuFocusTest, AListIsWalkedToItsEndsScrollingEachButtonIntoView) {
    // Ten rows of one button, 40 points apart, in a 100-point window: three show at a time.
    ScrollView* view = ScrollView::create(Size(200, 100));
    view->setPosition(Vec2(140, 110));
    view->setContentSize(Size(200, 400));
    view->setContentOffset(view->minContainerOffset());  // the top rows in view
    for (int row = 0; row < 10; ++row) {
        Menu* menu = Menu::create({button("r" + std::to_string(row), 0, 0)});
        menu->setPosition(Vec2(100, 380 - 40 * row));  // r0 at the top
        view->getContainer()->addChild(menu);
    }
    scene->addChild(view);
    Menu* below = Menu::create({button("out", 0, 0)});  // a button under the list, always in view
    below->setPosition(Vec2(240, 60));
    scene->addChild(below);
    auto wholeInView = [&] {
        MenuItem* item = MenuFocus::getInstance().focusedItem();
        const Rect box = item->getBoundingBox();
        const Vec2 low = view->convertToNodeSpace(item->getParent()->convertToWorldSpace(box.origin));
        return low.y >= -1e-3f && low.y + box.size.height <= 100.f + 1e-3f;
    };
    input.moveFocus(Direction::Down);
    EXPECT_EQ(focused(), "r0");
    for (int row = 1; row < 10; ++row) {
        input.moveFocus(Direction::Down);
        EXPECT_EQ(focused(), "r" + std::to_string(row)) << "the list is walked before the button under it";
        EXPECT_TRUE(wholeInView()) << "r" << row << " at offset " << view->getContentOffset().y;
    }
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -5.f) << "the least move: r9 (y 5..35) just in view";
    input.moveFocus(Direction::Down);
    EXPECT_EQ(focused(), "out") << "the focus leaves the list at its end, not before";
    input.moveFocus(Direction::Up);
    EXPECT_EQ(focused(), "r9");
    for (int row = 8; row >= 0; --row) input.moveFocus(Direction::Up);
    EXPECT_EQ(focused(), "r0");
    EXPECT_TRUE(wholeInView());
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -295.f) << "r0 (y 365..395) just in view at the top";
    input.confirm();
    EXPECT_EQ(pressed, std::vector<std::string>{"r0"});
}

TEST_F(MenuFocusTest, TheHighlightIsDrawnAroundTheFocusedButton) {
    grid();
    std::unique_ptr<OffscreenSurface> target = OffscreenSurface::create(480, 320);
    ASSERT_TRUE(target);
    Renderer& r = target->renderer();
    r.setDesignSize(Size(480, 320));
    auto drawn = [&](int x, int y) {
        r.beginFrame();
        Director::getInstance()->drawScene(r);
        r.endFrame();
        return target->readPixel(x, y);
    };
    // Button b is centred on (240 + 50, 160 + 40) and spans x 260..320, y 185..215 (y up); just
    // outside its left edge, at its middle height: pixel (258, 320 - 200).
    EXPECT_EQ(drawn(258, 120).r, 0) << "nothing there before the focus shows";
    input.moveFocus(Direction::Right);
    input.moveFocus(Direction::Right);
    ASSERT_EQ(focused(), "b");
    const Color4B ring = drawn(258, 120);
    EXPECT_GT(ring.r, 200);
    EXPECT_GT(ring.g, 180);
    EXPECT_LT(ring.b, 120) << "a yellow frame";
}

}  // namespace
}  // namespace tw
