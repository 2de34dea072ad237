// The tabbed list on the real art: the window and content of every page, rows that can all be
// scrolled fully into the window (the first and the last included), the objective pages' sets
// for known statuses, the help run's gate, and a page change that leaves nothing of the old list.
#include "engine/core/Ref.h"         // tw::RefPtr
#include "engine/render/Label.h"     // tw::Label
#include "engine/render/Sprite.h"    // tw::Sprite
#include "engine/render/SpriteFrame.h"  // tw::SpriteFrame::getName
#include "engine/ui/ScrollView.h"    // tw::ScrollView
#include "menus/ObjectiveLayer.h"
#include "menus/ObjectiveScene.h"
#include "menus/TabScrollView.h"
#include "tests/menus/MenuFixture.h"

namespace {

// The screen size, in points, that the expected figures are fractions of. The window is 0.74 * 480
// = 355.2 wide and 0.628 * 320 = 200.96 high, and a row is 0.21 * 320 = 67.2 high, so three rows
// (201.6) already overfill it slightly.
constexpr float W = 480.f, H = 320.f;

class TabScrollViewTest : public MenuTest {
protected:
    // Puts a new list on the running scene, so SetUp must have shown a scene first. The pointer is
    // borrowed: use it while the view is still on that scene, or hold a reference as the
    // page-change test does.
    TabScrollView* list(ObjectiveStatus page) {
        TabScrollView* view = TabScrollView::create(page);
        running()->addChild(view, 2);
        return view;
    }
    /// The objective numbers of the rows, from the top.
    static std::vector<int> objectivesFromTop(TabScrollView* view) {
        // Row 0 is the bottom row, so the indices are walked downwards to read the page as a
        // player sees it. Rows without a picture are skipped.
        std::vector<int> numbers;
        for (int k = view->rowCount() - 1; k >= 0; --k) {
            tw::Sprite* row = view->rowPicture(k);
            if (!row) continue;
            // A row without labels gives -1 and a title missing from the table gives 0, so either
            // one shows up as a wrong number in the comparison rather than as a shorter list.
            numbers.push_back(titleOf(row).empty() ? -1 : objectiveFor(titleOf(row)));
        }
        return numbers;
    }
    // Looks at direct children in child order. The tests rely on that order: text 0 is the title
    // and text 1 is the line that reads "-locked-" on a locked row.
    static std::vector<std::string> labelsOf(tw::Node* row) {
        std::vector<std::string> texts;
        for (tw::Node* child : row->getChildren())
            if (auto* label = dynamic_cast<tw::Label*>(child)) texts.push_back(label->getString());
        return texts;
    }
    // Names the icons on a row in child order, so comparing the result checks their order too. The
    // row's own picture is not in the list, since the search starts at its children.
    static std::vector<std::string> framesOf(tw::Node* row) {
        std::vector<std::string> names;
        for (tw::Node* child : row->getChildren())
            if (auto* sprite = dynamic_cast<tw::Sprite*>(child))
                if (sprite->getSpriteFrame()) names.push_back(sprite->getSpriteFrame()->getName());
        return names;
    }
    static std::string titleOf(tw::Node* row) {
        const std::vector<std::string> texts = labelsOf(row);
        return texts.empty() ? "" : texts[0];
    }
    /// Objective number of a title in "objectives.plist".
    static int objectiveFor(const std::string& title) {
        // The first matching title wins, so the lookup tells objectives apart only if their titles
        // differ. It runs up to the full objective count, because the completed page can also show
        // 41.
        for (int n = 1; n <= Utility::kObjectiveCount; ++n)
            if (tw::stringForKey(Utility::objectiveDict(), "kAchievement_" + std::to_string(n) + "_0") == title)
                return n;
        return 0;
    }
    void SetUp() override {
        MenuTest::SetUp();
        // The scene comes first because list() adds to the running one, and the sheets are loaded
        // before a test builds a list from their frames.
        show(tw::Scene::create());
        Utility::addSpriteSheet("buttonTexture");
        Utility::addSpriteSheet("bgTexture");
        Utility::addSpriteSheet("character");
    }
};

TEST_F(TabScrollViewTest, WindowContentAndRowCountOfEveryPage) {
    // The first set is the completed objectives and the second the active ones, hence 5 rows on
    // the completed page and 3 on the active page below.
    setStatuses({1, 2, 4, 7, 9}, {3, 5, 6});
    struct Case { ObjectiveStatus page; int rows; };
    const Case cases[] = {{kObjectiveStatusActive, 3}, {kObjectiveStatusCompleted, 5}, {kObjectiveStatusAll, 40},
                          {kObjectiveStatusPowerUps, 5}, {kObjectiveStatusExtras, 9}};
    for (const Case& c : cases) {
        TabScrollView* view = list(c.page);
        tw::ScrollView* scroll = view->scrollView();
        EXPECT_EQ(c.rows, view->rowCount()) << "page " << c.page;
        EXPECT_EQ(tw::Size(0.74f * W, 0.628f * H), scroll->getViewSize());
        // The window starts at 0.26 * 480 = 124.8 and is 355.2 wide, so it ends exactly at the
        // right edge of the screen.
        EXPECT_EQ(tw::Vec2(0.26f * W, 0.18f * H), scroll->getPosition());
        EXPECT_NEAR(0.21f * H * c.rows, scroll->getContentSize().height, 1e-3f) << "page " << c.page;
        // For three rows the offset is 200.96 - 201.6 = -0.64; for forty it is 200.96 - 2688 =
        // -2487.04.
        EXPECT_NEAR(0.628f * H - 0.21f * H * c.rows, scroll->getContentOffset().y, 1e-3f)
            << "page " << c.page << ": the top of the content at the top of the window";
        view->removeFromParent();
    }
    setStatuses({}, {1, 2, 3});
    TabScrollView* empty = list(kObjectiveStatusCompleted);
    EXPECT_EQ(0, empty->rowCount());
    // With no rows the same formula leaves the full window height: content of height 0 has its top
    // at the top of the window.
    EXPECT_NEAR(0.628f * H, empty->scrollView()->getContentOffset().y, 1e-3f);
    EXPECT_EQ(0u, empty->scrollView()->getContainer()->getChildrenCount());
}

TEST_F(TabScrollViewTest, EveryRowFitsTheWindowAtSomeOffsetTheFirstAndTheLastIncluded) {
    setStatuses({}, {1, 2, 3});
    TabScrollView* view = list(kObjectiveStatusAll);
    tw::ScrollView* scroll = view->scrollView();
    // The content hangs from its bottom edge, so the smallest offset (-2487.04 for 40 rows) shows
    // the top row and the largest shows the bottom one. Each offset is copied from the scroll
    // view, so the exact comparison that picks the row is sound.
    for (float offset : {scroll->minContainerOffset().y, scroll->maxContainerOffset().y}) {
        scroll->setContentOffset(tw::Vec2(0, offset));
        // At the top end the top row (objective 1) is wholly in the window, at the bottom end
        // the bottom row (objective 40).
        tw::Sprite* row = view->rowPicture(offset == scroll->minContainerOffset().y ? 39 : 0);
        ASSERT_NE(nullptr, row);
        const tw::Rect box = row->getBoundingBox();
        // The box is in content coordinates; adding the offset turns it into window coordinates,
        // where 0 is the lower edge. Row 39's slot runs from 2620.8 to 2688, which at -2487.04
        // becomes 133.76 to 200.96.
        const float bottom = offset + box.minY(), top = offset + box.maxY();
        EXPECT_GE(bottom, 0.f) << "offset " << offset;
        EXPECT_LE(top, scroll->getViewSize().height) << "offset " << offset;
        EXPECT_GE(box.minX(), 0.f);
        EXPECT_LE(box.maxX(), scroll->getViewSize().width) << "the whole width of a row is in the window";
    }
}

TEST_F(TabScrollViewTest, ObjectivePagesShowTheirSetsInOrder) {
    // Five active: the active page shows only the three lowest, from the bottom up.
    setStatuses({2, 5, 40, 41}, {1, 3, 4, 6, 8});
    TabScrollView* active = list(kObjectiveStatusActive);
    EXPECT_EQ((std::vector<int>{4, 3, 1}), objectivesFromTop(active));
    EXPECT_EQ((std::vector<std::string>{"iconTrophy.png"}), framesOf(active->rowPicture(0)));

    TabScrollView* completed = list(kObjectiveStatusCompleted);
    // Here 41 does have a row, unlike on the page of all objectives. The lowest number is again at
    // the bottom, so row 0 is objective 2.
    EXPECT_EQ((std::vector<int>{41, 40, 5, 2}), objectivesFromTop(completed));
    EXPECT_EQ((std::vector<std::string>{"iconTrophyTick.png", "iconTick.png"}), framesOf(completed->rowPicture(0)));

    TabScrollView* all = list(kObjectiveStatusAll);
    std::vector<int> expected;
    for (int n = 1; n <= 40; ++n) expected.push_back(n);
    EXPECT_EQ(expected, objectivesFromTop(all)) << "1 at the top, 40 at the bottom, no row for 41";
    struct Row { int objective; std::vector<std::string> frames; bool locked; };
    for (const Row& r : {Row{2, {"iconTrophyTick.png", "iconTick.png"}, false}, Row{3, {"iconTrophy.png"}, false},
                         Row{7, {"btnLocked.png"}, true}}) {
        // This page runs the other way from the active and completed ones: objective 1 is the top
        // row, index 39, so objective 2 is row 38 and objective 7 is row 33.
        tw::Sprite* row = all->rowPicture(40 - r.objective);
        EXPECT_EQ(r.frames, framesOf(row)) << "objective " << r.objective;
        const std::vector<std::string> texts = labelsOf(row);
        ASSERT_EQ(2u, texts.size());
        EXPECT_EQ(r.locked, texts[1] == "-locked-") << "objective " << r.objective << ": " << texts[1];
        EXPECT_FALSE(texts[0].empty()) << "a locked objective keeps its real title";
    }
}

TEST_F(TabScrollViewTest, AfterAHelpRunEveryObjectiveIsLockedUntilANormalRun) {
    setStatuses({1, 2}, {3, 4, 5});
    Utility::setSceneType(kSceneTypeHelp);
    EXPECT_EQ(0, list(kObjectiveStatusActive)->scrollView()->getContainer()->getChildrenCount());
    EXPECT_EQ(0, list(kObjectiveStatusCompleted)->rowCount());
    // The rows themselves remain during the gate; each one just shows as locked, the two completed
    // objectives included.
    TabScrollView* all = list(kObjectiveStatusAll);
    for (int k = 0; k < all->rowCount(); ++k)
        EXPECT_EQ("-locked-", labelsOf(all->rowPicture(k))[1]) << "row " << k;
    EXPECT_FLOAT_EQ(0.f, ObjectiveLayer::completedPercentage());
    Utility::setSceneType(kSceneTypeNormal);
    // A list made after the switch shows both completed objectives again, so the gate hides the
    // statuses without clearing them.
    EXPECT_EQ(2, list(kObjectiveStatusCompleted)->rowCount()) << "a normal run lifts the gate";
}

TEST_F(TabScrollViewTest, APageChangeLeavesNothingOfTheOldList) {
    setStatuses({1}, {2, 3, 4});
    show(ObjectiveScene::create());
    ObjectiveLayer* layer = nullptr;
    for (tw::Node* child : running()->getChildren())
        if (auto* l = dynamic_cast<ObjectiveLayer*>(child)) layer = l;
    ASSERT_NE(nullptr, layer);
    // These references keep the old list and its row alive after the layer lets go of them, so
    // their parent, count and running state can still be read.
    tw::RefPtr<TabScrollView> old(layer->list());
    tw::RefPtr<tw::Node> oldRow(old->rowPicture(0));
    tw::RefPtr<tw::Node> button(tw::Node::create());  // a stand-in sender with the page button's tag
    // The callback takes the page from its sender's tag, so a bare node is enough to press the
    // button.
    button->setTag(ObjectiveLayer::kTagAll);
    layer->menuCallBack(button.get());
    step();
    EXPECT_NE(old.get(), layer->list());
    EXPECT_EQ(nullptr, old->getParent());
    // The one reference left is `old` itself. Anything else still holding the list after the step
    // would raise the count.
    EXPECT_EQ(1u, old->referenceCount()) << "only this test still holds the old list";
    EXPECT_FALSE(oldRow->isRunning()) << "its rows left the stage with it";
    int lists = 0;
    for (tw::Node* child : layer->getChildren()) lists += dynamic_cast<TabScrollView*>(child) != nullptr;
    // Exactly one list among the children shows that the new page replaced the old one and was not
    // laid over it.
    EXPECT_EQ(1, lists);
}

}  // namespace
