// Scroll view: the offsets a list relies on, dragging and gliding inside the range, taps versus
// drags for menus in the content, and clipping of what is drawn.
#include <gtest/gtest.h>

#include <vector>  // std::vector

#include "engine/backend/headless/OffscreenSurface.h"  // OffscreenSurface
#include "engine/render/Label.h"                       // Label
#include "engine/ui/Menu.h"                            // Menu
#include "engine/ui/MenuItem.h"                        // MenuItem
#include "engine/ui/ScrollView.h"                      // ScrollView
#include "tests/engine/widgets/StageFixture.h"

namespace tw {
namespace {

/// A list window like the shop's: view 0.74 W × 0.628 H at (0.26 W, 0.18 H), rows of 0.21 H.
class ScrollViewTest : public StageTest {
protected:
    static constexpr float W = 480.f, H = 320.f;
    ScrollView* makeList(int rows) {
        ScrollView* view = ScrollView::create(Size(0.74f * W, 0.628f * H));
        view->setPosition(Vec2(0.26f * W, 0.18f * H));
        view->setContentSize(Size(W, 0.21f * H * rows));
        view->setContentOffset(Vec2(0, 0.628f * H - 0.21f * H * rows));
        scene->addChild(view);
        return view;
    }
};

TEST_F(ScrollViewTest, OffsetsForShortAndLongContent) {
    struct Case { int rows; float minY; float maxY; };
    const Case cases[] = {
        {0, 0.628f * H, 0.628f * H},                // nothing: pinned with the top at the top
        {3, 0.628f * H - 0.63f * H, 0.f},           // 0.002 H more than the window
        {40, 0.628f * H - 8.4f * H, 0.f},
    };
    for (const Case& c : cases) {
        ScrollView* view = makeList(c.rows);
        EXPECT_NEAR(view->minContainerOffset().y, c.minY, 1e-3f) << c.rows << " rows";
        EXPECT_NEAR(view->maxContainerOffset().y, c.maxY, 1e-3f) << c.rows << " rows";
        EXPECT_NEAR(view->getContentOffset().y, c.minY, 1e-3f) << "initial offset shows the top rows";
        EXPECT_EQ(view->getContentSize(), Size(W, 0.21f * H * c.rows));
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, DragMovesContentAndGlideStaysInRange) {
    ScrollView* view = makeList(40);
    const float start = view->getContentOffset().y;
    press(Vec2(300, 100));
    moveTo(Vec2(300, 104));  // below the drag threshold: nothing moves yet
    EXPECT_FLOAT_EQ(view->getContentOffset().y, start);
    moveTo(Vec2(300, 130));
    EXPECT_TRUE(view->isDragging());
    EXPECT_FLOAT_EQ(view->getContentOffset().y, start + 30.f);
    frames(1);
    moveTo(Vec2(300, 160));
    release(Vec2(300, 160));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, start + 60.f);
    frames(240);
    EXPECT_FALSE(view->isMoving());
    EXPECT_GT(view->getContentOffset().y, start + 60.f) << "a flick keeps gliding";
    EXPECT_LE(view->getContentOffset().y, view->maxContainerOffset().y);

    // Dragged past the end that shows the top rows, it bounces back to it.
    view->setContentOffset(view->minContainerOffset());
    press(Vec2(300, 100));
    moveTo(Vec2(300, 60));
    moveTo(Vec2(300, 20));
    frames(1);
    frames(1);
    release(Vec2(300, 20));
    EXPECT_LT(view->getContentOffset().y, view->minContainerOffset().y);
    frames(120);
    EXPECT_NEAR(view->getContentOffset().y, view->minContainerOffset().y, 1e-3f);

    // Animated moves arrive after their frames.
    view->setContentOffset(Vec2(0, -100), true);
    frames(ScrollView::kAnimationFrames);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -100.f);
}

TEST_F(ScrollViewTest, TapsReachMenusButDragsCancelThem) {
    ScrollView* view = makeList(3);
    std::vector<int> tags;
    MenuItem* button = MenuItem::create([&](Node* sender) { tags.push_back(sender->getTag()); });
    button->setContentSize(Size(40, 30));
    button->setTag(5);
    Menu* menu = Menu::create({button});
    menu->setPosition(Vec2(100, 100));  // in content space
    view->getContainer()->addChild(menu);
    const Vec2 onButton = view->getContainer()->convertToWorldSpace(Vec2(100, 100));

    tap(onButton);
    EXPECT_EQ(tags, std::vector<int>{5});

    press(onButton);
    EXPECT_TRUE(button->isSelected());
    moveTo(onButton + Vec2(0, 20));
    EXPECT_FALSE(button->isSelected()) << "a drag takes the press away from the button";
    moveTo(onButton);
    release(onButton);
    EXPECT_EQ(tags.size(), 1u) << "a drag that ends on the button does not press it";
}

TEST_F(ScrollViewTest, ItemsScrolledOutOfTheWindowCannotBePressed) {
    ScrollView* view = makeList(10);
    std::vector<int> tags;
    MenuItem* button = MenuItem::create([&](Node* sender) { tags.push_back(sender->getTag()); });
    button->setContentSize(Size(40, 30));
    Menu* menu = Menu::create({button});
    menu->setPosition(Vec2(100, 20));  // bottom row: below the window at the initial offset
    view->getContainer()->addChild(menu);
    const Vec2 world = view->getContainer()->convertToWorldSpace(Vec2(100, 20));
    ASSERT_FALSE(view->isWorldPointInView(world));
    tap(world);
    EXPECT_TRUE(tags.empty());
}

TEST_F(ScrollViewTest, WheelScrollsAQuarterViewPerNotchUpToBothEnds) {
    ScrollView* view = makeList(10);
    const float notch = ScrollView::kWheelShare * view->getViewSize().height;
    const Vec2 inside(300, 100), outside(50, 100);
    const float top = view->minContainerOffset().y;  // the top rows in view
    EXPECT_FALSE(touches().scrollWheel(outside, -1.f)) << "a turn beside the list is not the list's";
    EXPECT_TRUE(touches().scrollWheel(inside, -1.f));
    EXPECT_NEAR(view->getContentOffset().y, top + notch, 1e-3f) << "towards the player shows lower rows";
    EXPECT_TRUE(touches().scrollWheel(inside, 0.5f));
    EXPECT_NEAR(view->getContentOffset().y, top + 0.5f * notch, 1e-3f) << "touchpad fractions";
    EXPECT_TRUE(touches().scrollWheel(inside, -100.f));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, view->maxContainerOffset().y) << "stops at the bottom row";
    EXPECT_TRUE(touches().scrollWheel(inside, 100.f));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, top) << "and at the top one";

    // With a finger on the list, or touch off, the wheel is not taken.
    press(inside);
    EXPECT_FALSE(touches().scrollWheel(inside, -1.f));
    release(inside);
    view->setTouchEnabled(false);
    EXPECT_FALSE(touches().scrollWheel(inside, -1.f));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, top);
}

TEST_F(ScrollViewTest, DrawsOnlyInsideTheWindow) {
    auto surface = OffscreenSurface::create(480, 320);
    ASSERT_TRUE(surface);
    surface->renderer().setDesignSize(Size(480, 320));
    ScrollView* view = ScrollView::create(Size(100, 50));
    view->setPosition(Vec2(200, 100));
    view->setContentSize(Size(100, 200));
    // A long white label fills the content far beyond the window.
    Label* wide = Label::createWithBMFont(widgetFixture("fixture.fnt"), "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\naaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    ASSERT_NE(wide->getFont(), nullptr);
    wide->setScale(4.f);
    wide->setAnchorPoint(Vec2(0.5f, 0.5f));
    wide->setPosition(Vec2(50, 25));
    view->getContainer()->addChild(wide);
    scene->addChild(view);
    surface->renderer().beginFrame(Color4B(0, 0, 0, 255));
    Director::getInstance()->drawScene(surface->renderer());
    surface->renderer().endFrame();
    // Design (x, y) is pixel (x, 320 - y). Inside the window some glyph is drawn, outside none.
    int litInside = 0, litOutside = 0;
    for (int y = 0; y < 320; y += 2) {
        for (int x = 0; x < 480; x += 2) {
            const bool inside = x >= 200 && x < 300 && (320 - y) > 100 && (320 - y) <= 150;
            if (surface->readPixel(x, y).r > 128) ++(inside ? litInside : litOutside);
        }
    }
    EXPECT_GT(litInside, 100);
    EXPECT_EQ(litOutside, 0);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

/// A horizontal carousel of `pages` pages, each as wide as the 200-point view.
class PagingTest : public StageTest {
protected:
    ScrollView* makeCarousel(int pages) {
        ScrollView* view = ScrollView::create(Size(200, 100));
        view->setDirection(ScrollDirection::Horizontal);
        view->setContentSize(Size(200.f * pages, 100));
        view->setPagingEnabled(true);
        view->setContentOffset(Vec2(0, 0));
        scene->addChild(view);
        return view;
    }
    /// Drags from x = 150 by `dx` in `steps` frames, then lifts and lets it settle.
    void drag(float dx, int steps) {
        press(Vec2(150, 50));
        for (int i = 1; i <= steps; ++i) {
            moveTo(Vec2(150 + dx * i / steps, 50));
            frames(1);
        }
        release(Vec2(150 + dx, 50));
        frames(40);
    }
};

TEST_F(PagingTest, EachWheelTurnShowsTheNextPageInItsDirection) {
    ScrollView* view = makeCarousel(3);
    const Vec2 inside(100, 50);
    for (int page : {1, 2, 2}) {  // towards the player: on to the right, stopping at the last
        touches().scrollWheel(inside, -0.2f);
        frames(40);
        EXPECT_EQ(page, view->getCurrentPage());
    }
    touches().scrollWheel(inside, 3.f);
    frames(40);
    EXPECT_EQ(1, view->getCurrentPage()) << "one page per turn, however far it turned";
    EXPECT_FLOAT_EQ(-200.f, view->getContentOffset().x);
}

TEST_F(PagingTest, AReleasedDragRestsOnAPageAndAThrowTurnsOnlyOne) {
    struct Case {
        const char* what;
        float dx;
        int steps;
        int page;
    };
    const Case cases[] = {
        {"slow drag under half a page stays", -80.f, 40, 0},
        {"slow drag past half a page turns", -120.f, 60, 1},
        {"quick throw turns one page", -40.f, 4, 1},
        {"a long throw still turns only one", -390.f, 3, 1},
        {"throwing back before the first page stays there", 60.f, 3, 0},
    };
    for (const Case& c : cases) {
        ScrollView* view = makeCarousel(4);
        drag(c.dx, c.steps);
        EXPECT_EQ(c.page, view->getCurrentPage()) << c.what;
        EXPECT_FLOAT_EQ(-200.f * c.page, view->getContentOffset().x) << c.what << ": at rest on the page";
        view->removeFromParent(true);
    }
}

TEST_F(PagingTest, PagesCountAndScrollToPageIsClamped) {
    ScrollView* view = makeCarousel(4);
    EXPECT_EQ(4, view->getPageCount());
    view->scrollToPage(2, false);
    EXPECT_EQ(2, view->getCurrentPage());
    EXPECT_FLOAT_EQ(-400.f, view->getContentOffset().x);
    view->scrollToPage(9, true);
    frames(30);
    EXPECT_EQ(3, view->getCurrentPage()) << "past the last page: the last";
    view->scrollToPage(-1, false);
    EXPECT_EQ(0, view->getCurrentPage());
}

}  // namespace
}  // namespace tw
