// The screens in process: the objectives screen's progress bar and its nothing-completed
// label, the shop's rows by level, its extras toggles, the rebuild after a purchase, the ways
// back to the main menu, which scores-screen buttons lie under the page's veil, and shop rows
// whose parts keep apart on both classes.
#include <algorithm>  // std::count_if

#include <functional>  // std::function

#include "engine/core/Ref.h"            // tw::RefPtr
#include "engine/io/FileUtils.h"        // tw::FileUtils
#include "engine/render/SpriteFrameCache.h"  // tw::SpriteFrameCache
#include "engine/render/Label.h"        // tw::Label
#include "engine/render/LayerColor.h"   // tw::LayerColor
#include "engine/render/ProgressTimer.h"  // tw::ProgressTimer
#include "engine/render/Sprite.h"       // tw::Sprite
#include "engine/render/SpriteFrame.h"  // tw::SpriteFrame
#include "engine/ui/Menu.h"             // tw::Menu
#include "engine/ui/MenuItem.h"         // tw::MenuItem, MenuItemToggle
#include "menus/ObjectiveLayer.h"
#include "menus/ObjectiveScene.h"
#include "menus/ScoresLayer.h"
#include "menus/ScoresScene.h"
#include "menus/TabScrollView.h"
#include "menus/UpgradeLayer.h"
#include "menus/UpgradeScene.h"
#include "tests/menus/MenuFixture.h"

namespace {

// Looks at the direct children and stops at the first match, so a T nested deeper gives nullptr. A
// class derived from T matches as well, because the test is a dynamic_cast.
template <typename T>
T* childOf(tw::Node* parent) {
    for (tw::Node* child : parent->getChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

/// Everything under `node` that is a T, depth first.
template <typename T>
void collect(tw::Node* node, std::vector<T*>* out) {
    // The node itself is tested before its children, so a parent comes ahead of what it holds.
    // `out` is appended to and not cleared, which lets the recursion share one vector.
    if (auto* found = dynamic_cast<T*>(node)) out->push_back(found);
    for (tw::Node* child : node->getChildren()) collect(child, out);
}

// Hidden and empty labels are included, since visibility is not looked at. A check that a text is
// gone therefore needs its label removed or reworded, not just hidden.
std::vector<std::string> textsUnder(tw::Node* node) {
    std::vector<tw::Label*> labels;
    collect(node, &labels);
    std::vector<std::string> texts;
    for (tw::Label* label : labels) texts.push_back(label->getString());
    return texts;
}

// Sprites without a frame are passed over before the name is read, and hidden ones do not count. A
// bar or tick that exists but is switched off is thus counted as missing.
int framesUnder(tw::Node* node, const std::string& frame) {
    std::vector<tw::Sprite*> sprites;
    collect(node, &sprites);
    return static_cast<int>(std::count_if(sprites.begin(), sprites.end(), [&](tw::Sprite* s) {
        return s->getSpriteFrame() && s->getSpriteFrame()->getName() == frame && s->isVisible();
    }));
}

/// Presses a button of a screen: its handler with a stand-in sender carrying `tag`.
template <typename Layer>
void press(Layer* layer, int tag) {
    // The RefPtr holds the sender until the handler has returned. The tag is the one thing set on
    // it, and the menu's own touch handling is bypassed: a button that is hidden or covered would
    // still be "pressed" here.
    tw::RefPtr<tw::Node> sender(tw::Node::create());
    sender->setTag(tag);
    layer->menuCallBack(sender.get());
}

class ScreensTest : public MenuTest {
protected:
    // Builds a new scene on each call, so the tests set up the profile first and open the screen
    // afterwards. The layer comes back as a raw pointer and is nullptr if it is not a direct child
    // of the running scene.
    ObjectiveLayer* openObjectives() {
        show(ObjectiveScene::create());
        return childOf<ObjectiveLayer>(running());
    }
    UpgradeLayer* openShop(ObjectiveStatus page) {
        show(UpgradeScene::create(page));
        return childOf<UpgradeLayer>(running());
    }
};

TEST_F(ScreensTest, ProgressBarShowsTheShareCompletedTruncated) {
    struct Case { int completed; float percent; const char* label; };
    // 13 of 41 is 31.707 percent: the bar keeps the fraction, while the label cuts it to "31%",
    // where rounding would say "32%". The cases 0 and 41 fix both ends of the range.
    for (const Case& c : {Case{0, 0.f, "0%"}, Case{13, 1300.f / 41.f, "31%"}, Case{41, 100.f, "100%"}}) {
        std::vector<int> done;
        // Objectives are numbered from 1. For the first case the loop does not run and the list of
        // completed objectives stays empty.
        for (int n = 1; n <= c.completed; ++n) done.push_back(n);
        setStatuses(done, {});
        ObjectiveLayer* layer = openObjectives();
        ASSERT_NE(nullptr, layer);
        EXPECT_NEAR(c.percent, layer->progressBar()->getPercentage(), 1e-3f) << c.completed << " completed";
        EXPECT_EQ(c.label, layer->percentageLabel()->getString());
        EXPECT_EQ("active", layer->titleLabel()->getString());
    }
}

TEST_F(ScreensTest, NothingCompletedIsSaidOnceAndOnlyOnTheCompletedPage) {
    setStatuses({}, {1, 2, 3});
    ObjectiveLayer* layer = openObjectives();
    // Reads the labels anew at each call. It captures `layer` by reference, so after the screen is
    // reopened below it counts in the new screen and not in the old one.
    auto shownTimes = [&] {
        const std::vector<std::string> texts = textsUnder(layer);
        return std::count(texts.begin(), texts.end(), "None yet, get to it");
    };
    press(layer, ObjectiveLayer::kTagCompleted);
    EXPECT_EQ(1, shownTimes());
    EXPECT_EQ("completed", layer->titleLabel()->getString());
    press(layer, ObjectiveLayer::kTagCompleted);
    EXPECT_EQ(1, shownTimes()) << "opening the page again shows it once, not twice";
    press(layer, ObjectiveLayer::kTagActive);
    EXPECT_EQ(0, shownTimes());
    // Goes through the completed page first so that the message is there to be taken away;
    // otherwise the count of 0 on the all page would prove little.
    press(layer, ObjectiveLayer::kTagCompleted);
    press(layer, ObjectiveLayer::kTagAll);
    EXPECT_EQ(0, shownTimes());
    EXPECT_EQ("all", layer->titleLabel()->getString());

    // The statuses change in the profile, so the screen is opened again instead of reusing the
    // layer built from the old ones.
    setStatuses({7}, {1, 2, 3});
    layer = openObjectives();
    press(layer, ObjectiveLayer::kTagCompleted);
    EXPECT_EQ(0, shownTimes()) << "one objective completed";
}

TEST_F(ScreensTest, BackButtonAndBackKeyLeadToTheMainMenu) {
    press(openObjectives(), ObjectiveLayer::kTagBack);
    openObjectives()->onBackKey();
    press(openShop(kObjectiveStatusPowerUps), UpgradeLayer::kTagBack);
    openShop(kObjectiveStatusExtras)->onBackKey();
    // Compares the whole record of requested screens: four exits, from two screens by button and
    // by key, must give exactly four entries. A missing request fails, and so does a doubled one.
    EXPECT_EQ((std::vector<Screen>(4, Screen::MainMenu)), flow.shown);
}

TEST_F(ScreensTest, UpgradeRowsFollowTheirLevels) {
    Utility::setTotalCoins(20000);
    // Indexed by power type, while the rows run the other way: the 5 at index 0 shows in row 4 and
    // the 1 at index 1 in row 3. The expected rows below rely on this reversal.
    const int levels[kPowerTypeCount] = {5, 1, 2, 3, 3};
    for (int p = 0; p < kPowerTypeCount; ++p) Utility::setBarsInUpgrades(static_cast<PowerType>(p), levels[p]);
    UpgradeLayer* layer = openShop(kObjectiveStatusPowerUps);
    TabScrollView* list = layer->list();
    // `slots` counts the blank bars, which stay in place under the filled ones: the top-level row
    // has 5 of both. A null `price` means neither price label nor button; a null `line` means the
    // description is not checked.
    struct Row { int k; int filled; int slots; const char* price; const char* line; };
    const Row rows[] = {
        {4, 5, 5, nullptr, nullptr},                             // speed burst at the top level
        {3, 1, 5, "3000", nullptr},                              // super rocket
        {0, 3, 4, "15000", "Enable the blue coins (worth 4x)"},  // coins row at 3
        {1, 3, 5, "9000", "3x "},                                // tiny mode: the level before the line
    };
    for (const Row& r : rows) {
        tw::Sprite* row = list->rowPicture(r.k);
        EXPECT_EQ(r.filled, framesUnder(row, "iconBarFilled.png")) << "row " << r.k;
        EXPECT_EQ(r.slots, framesUnder(row, "iconBarBlank.png")) << "row " << r.k;
        std::vector<tw::MenuItem*> buttons;
        collect(row, &buttons);
        EXPECT_EQ(r.price ? 1u : 0u, buttons.size()) << "row " << r.k << ": an upgrade button below the top";
        if (r.price) {
            ASSERT_NE(nullptr, list->priceLabel(r.k));
            EXPECT_EQ(r.price, list->priceLabel(r.k)->getString()) << "row " << r.k;
        } else {
            EXPECT_EQ(nullptr, list->priceLabel(r.k));
        }
        if (r.line) {
            const std::vector<std::string> texts = textsUnder(row);
            // rfind with position 0 matches at the start of the text alone, so it works as a
            // "starts with" test. The rest of the description may be reworded without breaking
            // this.
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                    [&](const std::string& t) { return t.rfind(r.line, 0) == 0; }))
                << "row " << r.k << " has no line starting with " << r.line;
        }
    }
    const std::vector<std::string> texts = textsUnder(layer);
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "20000")) << "coins shown";
}

TEST_F(ScreensTest, APurchaseRebuildsTheShopOnTheSamePageFromTheProfile) {
    // The first upgrade of this power costs 3000, so 5000 coins leave 2000. The next one costs
    // 6000, which makes the second attempt below fail for lack of coins without any further setup.
    Utility::setTotalCoins(5000);
    Utility::setBarsInUpgrades(kPowerTypeBubbleShield, 1);
    UpgradeLayer* layer = openShop(kObjectiveStatusPowerUps);
    // Holding the old scene keeps its address from being reused. Without this, a new scene created
    // at the same address could look like the old one in the comparison after step().
    tw::RefPtr<tw::Scene> before(running());
    press(layer->list(), 2);  // row 2: bubble shield
    // Coins and level are checked before step(), so the purchase itself must have changed them,
    // not the rebuilding of the scene.
    EXPECT_EQ(2000, Utility::getTotalCoins());
    EXPECT_EQ(2, Utility::getBarsInUpgrades(kPowerTypeBubbleShield));
    step();
    ASSERT_NE(before.get(), running()) << "the scene is replaced";
    // The list must be fetched again through the new layer; `layer` belongs to the scene that has
    // just been replaced.
    UpgradeLayer* rebuilt = childOf<UpgradeLayer>(running());
    ASSERT_NE(nullptr, rebuilt);
    EXPECT_EQ(kObjectiveStatusPowerUps, rebuilt->list()->page());
    EXPECT_EQ("6000", rebuilt->list()->priceLabel(2)->getString());
    EXPECT_EQ(2, framesUnder(rebuilt->list()->rowPicture(2), "iconBarFilled.png"));
    const std::vector<std::string> texts = textsUnder(rebuilt);
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "2000")) << "coins read fresh";

    // Too few coins: nothing is bought and the scene stays.
    tw::RefPtr<tw::Scene> same(running());
    // 2000 coins against a price of 6000. The step() that follows gives a scene change the same
    // chance to happen as after the successful purchase, so an unchanged pointer means that none
    // was asked for.
    press(rebuilt->list(), 2);
    step();
    EXPECT_EQ(same.get(), running());
    EXPECT_EQ(2000, Utility::getTotalCoins());
}

// Two of the five extras are owned, and the wide lane is already selected in the profile. That
// separates three things: being owned (the toggle is visible), being selected in the profile, and
// the toggle showing its "on" state.
TEST_F(ScreensTest, ExtrasTogglesSelectAndShowOnlyForOwnedExtras) {
    Utility::setTotalWideLaneSpecial(2);
    Utility::setTotalMysteryBox(1);
    Utility::setSelectedExtrasPower(kExtrasTypeWideLaneSpecial);
    UpgradeLayer* layer = openShop(kObjectiveStatusExtras);
    TabScrollView* list = layer->list();
    for (int tag = 0; tag <= 4; ++tag) {
        ASSERT_NE(nullptr, list->toggle(tag));
        EXPECT_EQ(0u, list->toggle(tag)->getSelectedIndex()) << "every toggle starts off, whatever is selected";
        // Toggle 4 is the mystery box, as its activation below shows, and toggle 0 is the wide
        // lane. The three extras that are not owned keep their toggle objects, but hidden.
        EXPECT_EQ(tag == 0 || tag == 4, list->toggle(tag)->isVisible()) << "tag " << tag;
    }
    for (int k = 0; k <= 3; ++k) {  // the character rows: a tick, no price, no button
        EXPECT_EQ(1, framesUnder(list->rowPicture(k), "iconTick.png")) << "row " << k;
        EXPECT_EQ(nullptr, list->priceLabel(k));
        std::vector<tw::MenuItem*> buttons;
        collect(list->rowPicture(k), &buttons);
        EXPECT_TRUE(buttons.empty()) << "row " << k;
    }
    for (int repeat = 0; repeat < 2; ++repeat) {  // tapping the selected one again keeps it on
        // The second pass is the telling one: a two-state toggle that merely flipped would go from
        // 1 back to 0, yet index 1 is expected both times. Toggle 0 must stay off as well, so the
        // choice is exclusive.
        list->toggle(4)->activate();
        EXPECT_EQ(kExtrasTypeMysteryBox, Utility::getSelectedExtrasPower());
        EXPECT_EQ(1u, list->toggle(4)->getSelectedIndex());
        EXPECT_EQ(0u, list->toggle(0)->getSelectedIndex());
        ASSERT_NE(nullptr, list->getChildByTag(TabScrollView::kSelectedExtraIconTag));
    }
    EXPECT_EQ(kExtrasTypeMysteryBox, intOnDisk("selectedExtrasPower")) << "the selection is written";
}

TEST_F(ScreensTest, TheShopHeaderCountsSitBesideTheirIcons) {
    Utility::setTotalCoins(123456);
    Utility::setTotalStars(789);
    UpgradeLayer* layer = openShop(kObjectiveStatusPowerUps);
    // Maps the node's content box, from its own origin to its size, into world coordinates. Icon
    // and count may have different scales and anchors and can still be compared.
    auto worldBox = [](const tw::Node* node) {
        const tw::Size size = node->getContentSize();
        return node->nodeToWorldTransform().applyToRect(tw::Rect(0, 0, size.width, size.height));
    };
    // The two amounts differ, so each count can be found by its text alone and cannot be taken for
    // the other.
    const struct { const char* icon; const char* count; } pairs[] = {{"coins_0.png", "123456"},
                                                                      {"coinsStars_4.png", "789"}};
    for (const auto& pair : pairs) {
        const tw::Sprite* icon = nullptr;
        for (const tw::Node* child : layer->getChildren())
            if (auto* sprite = dynamic_cast<const tw::Sprite*>(child);
                sprite && sprite->getSpriteFrame() && sprite->getSpriteFrame()->getName() == pair.icon)
                icon = sprite;
        const tw::Label* count = nullptr;
        for (const tw::Node* child : layer->getChildren())
            if (auto* label = dynamic_cast<const tw::Label*>(child); label && label->getString() == pair.count)
                count = label;
        // Stops the test here if either is missing, as both pointers are dereferenced next. The
        // comparison after it allows the edges to touch.
        ASSERT_TRUE(icon && count) << pair.icon;
        EXPECT_LE(worldBox(icon).maxX(), worldBox(count).minX())
            << pair.icon << " ends at " << worldBox(icon).maxX() << ", its count starts at " << worldBox(count).minX();
    }
}

TEST_F(ScreensTest, RowIconsKeepClearOfTheTextsBesideThem) {
    for (ObjectiveStatus page : {kObjectiveStatusPowerUps, kObjectiveStatusExtras}) {
        TabScrollView* list = openShop(page)->list();
        for (int k = 0; k < list->rowCount(); ++k) {
            tw::Sprite* row = list->rowPicture(k);
            // Both start at the far ends, so a row without texts passes the last check, while a
            // row without an icon leaves 0 and is caught by the check before it.
            float iconRight = 0.f, textLeft = row->getContentSize().width;
            for (tw::Node* child : row->getChildren()) {
                // Takes direct children, whose bounding boxes are all in the row's coordinates. A
                // picture counts as the row's icon when its position lies in the leftmost tenth of
                // the row, so bars and coin piles further right are ignored.
                if (dynamic_cast<tw::Label*>(child)) textLeft = std::min(textLeft, child->getBoundingBox().minX());
                else if (dynamic_cast<tw::Sprite*>(child) && child->getPosition().x < 0.1f * row->getContentSize().width)
                    iconRight = std::max(iconRight, child->getBoundingBox().maxX());
            }
            EXPECT_GT(iconRight, 0.f) << "page " << page << " row " << k << " has its icon";
            EXPECT_LE(iconRight, textLeft) << "page " << page << " row " << k;
        }
    }
}

TEST_F(ScreensTest, TabBadgesCountWhatTheCoinsAfford) {
    // Starts at 1 on purpose: type 0, the speed burst, has no level stored and is the one upgrade
    // cheap enough for 2500 coins.
    for (int p = 1; p < kPowerTypeCount; ++p) Utility::setBarsInUpgrades(static_cast<PowerType>(p), 1);
    struct Case { int coins; int icons; std::vector<std::string> numbers; };
    // 2500 coins: the speed burst at level 0 (1000) and the two cheapest packs (2000, 1000).
    for (const Case& c : {Case{2500, 2, {"1", "2"}}, Case{0, 0, {}}}) {
        // Each offer is weighed alone against the full purse: packs at 2000 and 1000 both count
        // with 2500 coins, although together they cost 3000. That gives "2" on the extras tab and
        // "1" on the power-ups tab. With no coins there must be no badge at all, not one reading
        // 0.
        Utility::setTotalCoins(c.coins);
        UpgradeLayer* layer = openShop(kObjectiveStatusPowerUps);
        std::vector<std::string> numbers;
        std::vector<tw::Sprite*> sprites;
        collect(layer, &sprites);
        int icons = 0;
        for (tw::Sprite* sprite : sprites) {
            if (!sprite->getSpriteFrame() || sprite->getSpriteFrame()->getName() != "iconNumber.png") continue;
            ++icons;
            // The numbers are gathered in tree order, so the power-ups badge has to come before
            // the extras badge for the comparison with {"1", "2"} to hold.
            for (const std::string& text : textsUnder(sprite)) numbers.push_back(text);
        }
        EXPECT_EQ(c.icons, icons) << c.coins << " coins";
        EXPECT_EQ(c.numbers, numbers) << c.coins << " coins";
    }
}

TEST_F(ScreensTest, TabsChangeOnlyTheListAndItsTitle) {
    Utility::setTotalCoins(4000);
    UpgradeLayer* layer = openShop(kObjectiveStatusPowerUps);
    // Kept for the pointer comparison at the end: switching tabs must swap the list's page in
    // place, whereas a purchase replaces the scene. The step() before that comparison lets a
    // pending replacement show itself.
    tw::RefPtr<tw::Scene> scene(running());
    press(layer, UpgradeLayer::kTagExtras);
    EXPECT_EQ(kObjectiveStatusExtras, layer->list()->page());
    EXPECT_EQ("extras", layer->titleLabel()->getString());
    press(layer, UpgradeLayer::kTagPowerUps);
    EXPECT_EQ(kObjectiveStatusPowerUps, layer->list()->page());
    EXPECT_EQ("power ups", layer->titleLabel()->getString());
    step();
    EXPECT_EQ(scene.get(), running());
}

// The pages sit at order 1 with their veil inside, so a button at 0 is drawn beneath it and one at
// 2 above it. Changing any of these orders changes which buttons look dimmed.
TEST_F(ScreensTest, OnlyTheScoresRefreshButtonIsDrawnOverThePagesVeil) {
    show(ScoresScene::create());
    ScoresLayer* layer = childOf<ScoresLayer>(running());
    ASSERT_NE(nullptr, layer);
    // The drawing order, among the layer's children, of the child holding the item `tag`.
    auto orderOf = [layer](int tag) {
        // Returns the order of the layer's own child, not of the item found inside it, because
        // orders are compared between siblings. An item that is not found gives -1, which matches
        // none of the expected orders.
        for (tw::Node* child : layer->getChildren()) {
            std::vector<tw::MenuItem*> items;
            collect(child, &items);
            for (tw::MenuItem* item : items)
                if (item->getTag() == tag) return child->getZOrder();
        }
        return -1;
    };
    int pages = 0;  // the two pages: a node holding a colour layer each
    for (tw::Node* child : layer->getChildren()) {
        if (!childOf<tw::LayerColor>(child)) continue;
        ++pages;
        EXPECT_EQ(1, child->getZOrder()) << "a page";
    }
    EXPECT_EQ(2, pages);
    const struct { const char* button; int tag, order; } buttons[] = {
        {"back", ScoresLayer::kTagBack, 0},
        {"refresh", ScoresLayer::kTagRefresh, 2},
        {"achievements", ScoresLayer::kTagAchievements, 0},
        {"leaderboards", ScoresLayer::kTagLeaderboards, 0},
    };
    for (const auto& b : buttons) EXPECT_EQ(b.order, orderOf(b.tag)) << b.button;
}

/// What a row shows: its pictures, buttons and texts, each with its rectangle in the row.
struct RowPart {
    // Serves the failure messages and also identifies parts: the coin check on the power-up rows
    // looks for the frame name here.
    std::string what;
    tw::Rect rect;
    // Set for labels, so that pairs of texts can be left out of the overlap check.
    bool text;
};

// Starts from the row's children, because the row's own background would overlap everything on it.
// A recorded part is not searched further, and a hidden node drops out with all it holds, so the
// toggle of an extra that is not owned yields no part.
std::vector<RowPart> partsOf(tw::Sprite* row) {
    std::vector<RowPart> parts;
    // The inverse takes world coordinates back into the row's, so parts nested at different depths
    // end up in one common space.
    const tw::AffineTransform toRow = row->nodeToWorldTransform().inverted();
    std::function<void(tw::Node*)> walk = [&](tw::Node* node) {
        if (!node->isVisible()) return;
        auto* label = dynamic_cast<tw::Label*>(node);
        auto* item = dynamic_cast<tw::MenuItem*>(node);
        auto* sprite = dynamic_cast<tw::Sprite*>(node);
        // Pictures count when they sit directly on the row; a deeper one is merely walked through
        // in search of texts and buttons. Empty labels are not recorded, as they show nothing.
        if ((label && !label->getString().empty()) || item || (sprite && node->getParent() == row)) {
            // Has to come before the size is read, or the rectangle would be that of the layout
            // for another scale.
            if (label) label->syncWithScale();  // a wrapped text is laid out for its scale when drawn
            const tw::Size size = node->getContentSize();
            const tw::Rect rect =
                toRow.concat(node->nodeToWorldTransform()).applyToRect(tw::Rect(0, 0, size.width, size.height));
            // The order of the cases matters: a label is named by its text and a button by its
            // tag. The last two cases are reached by sprites alone, with or without a frame.
            const std::string what = label  ? "\"" + label->getString() + "\""
                                     : item ? "button " + std::to_string(item->getTag())
                                     : sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName()
                                                                : "a picture";
            parts.push_back({what, rect, label != nullptr});
            return;  // an item's pictures are part of it
        }
        for (tw::Node* child : node->getChildren()) walk(child);
    };
    for (tw::Node* child : row->getChildren()) walk(child);
    return parts;
}

std::string describe(const tw::Rect& r) {
    return "[" + std::to_string(r.minX()) + ".." + std::to_string(r.maxX()) + "] x [" + std::to_string(r.minY()) +
           ".." + std::to_string(r.maxY()) + "]";
}

/// Strictly overlapping (touching edges do not count).
bool overlap(const tw::Rect& a, const tw::Rect& b) {
    // Ranges must cross on both axes. For example, [0..10] and [10..20] do not overlap, since 10 <
    // 10 is false.
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

/// The shop on the class `hd`, its sheets loaded for that class.
void switchClass(bool hd) {
    // The order counts: the flag and search paths are set for the new class before the sheets
    // load, and the old frames are dropped first because both classes use the same frame names,
    // such as "coins_0.png". Call it before opening a screen, as the screen is built from these
    // settings.
    const tw::Size window = hd ? tw::Size(1024, 768) : tw::Size(480, 320);
    tw::Director* director = tw::Director::getInstance();
    director->reset();
    director->setFrameSize(window);
    director->setDesignResolutionSize(window);
    Utility::setIPad(hd);
    tw::FileUtils::getInstance().setSearchPaths(AppDelegate::resourceDirectories(hd));
    tw::SpriteFrameCache::getInstance().removeAllSpriteFrames();
    for (const char* sheet : {"buttonTexture", "character"}) Utility::addSpriteSheet(sheet);
}

TEST_F(ScreensTest, NothingInAShopRowOverlapsOnEitherClass) {
    // Owning all five extras makes their toggles visible. Hidden ones would be skipped by partsOf,
    // and the overlap check would pass without having tested them.
    Utility::setTotalMysteryBox(3);
    Utility::setTotalRocketSpecial(3);
    Utility::setTotalExtraLifeSpecial(3);
    Utility::setTotalBrokenWallSpecial(3);
    Utility::setTotalWideLaneSpecial(3);
    for (const bool hd : {false, true}) {
        switchClass(hd);
        const char* on = hd ? "HD" : "small";
        TabScrollView* extras = openShop(kObjectiveStatusExtras)->list();
        for (int k = 0; k < extras->rowCount(); ++k) {
            tw::Sprite* row = extras->rowPicture(k);
            ASSERT_NE(nullptr, row) << on << " row " << k;
            // Rows 0 to 3 are the characters; rows 4 to 8 carry toggles 0 to 4, hence k - 4.
            if (k >= 4) ASSERT_TRUE(extras->toggle(k - 4)->isVisible()) << on << " row " << k << ": an owned extra";
            const std::vector<RowPart> parts = partsOf(row);
            // Starting b after a tests each pair once and keeps a part from being compared with
            // itself.
            for (size_t a = 0; a < parts.size(); ++a)
                for (size_t b = a + 1; b < parts.size(); ++b) {
                    // The lines of one description are stacked closer than a line's box is tall:
                    // texts are checked against the pictures and buttons only.
                    if (parts[a].text && parts[b].text) continue;
                    EXPECT_FALSE(overlap(parts[a].rect, parts[b].rect))
                        << on << " extras row " << k << ": " << parts[a].what << " " << describe(parts[a].rect)
                        << " and " << parts[b].what << " " << describe(parts[b].rect);
                }
        }
        // The power-up rows carry the same coin pile beside their upgrade button, clear of their texts.
        TabScrollView* powers = openShop(kObjectiveStatusPowerUps)->list();
        for (int k = 0; k < powers->rowCount(); ++k) {
            const std::vector<RowPart> parts = partsOf(powers->rowPicture(k));
            // Here texts are not exempt: the coin pile must be clear of them too. Comparing names
            // keeps the pile from being tested against itself.
            for (const RowPart& coins : parts) {
                if (coins.what != "coins_0.png") continue;
                for (const RowPart& other : parts)
                    EXPECT_FALSE(other.what != coins.what && overlap(coins.rect, other.rect))
                        << on << " power-up row " << k << ": the coins " << describe(coins.rect) << " and "
                        << other.what << " " << describe(other.rect);
            }
        }
    }
    // The loop ends on the large class, so the flag is put back to the small one.
    Utility::setIPad(false);
}

}  // namespace
