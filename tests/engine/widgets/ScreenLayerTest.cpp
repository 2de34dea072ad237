// What screens and overlays stand on: overlays that keep running while the director is paused,
// modal confinement of touches and the back key, private sheets released by their last holder,
// and closing from inside a handler.
#include <gtest/gtest.h>

#include "engine/core/BackKeyDispatcher.h"    // BackKeyDispatcher::dispatchBackKey
#include "engine/render/SpriteFrameCache.h"  // SpriteFrameCache
#include "engine/actions/IntervalActions.h"  // MoveBy
#include "engine/ui/Menu.h"                  // Menu
#include "engine/ui/MenuItem.h"              // MenuItem
#include "engine/ui/ScreenLayer.h"           // ScreenLayer
#include "tests/engine/render/SheetFixture.h"  // test::SheetFolder
#include "tests/engine/widgets/StageFixture.h"

namespace tw {
namespace {

/// A layer that records what reaches it.
class ProbeLayer : public ScreenLayer {
public:
    static ProbeLayer* create(const Options& options) {
        auto* layer = createAndInit<ProbeLayer>();
        // Options are applied only to a layer that was really made; if createAndInit gives null,
        // null goes back to the caller.
        if (layer) layer->initScreen(options);
        return layer;
    }
    // Counts the touch before anyone decides on it, so declined touches count too. The base is
    // asked first, so its own handling runs even when claimAll is set; claimAll then claims what
    // the base declined.
    bool onTouchBegan(const Touch& touch) override {
        ++touches;
        return ScreenLayer::onTouchBegan(touch) || claimAll;
    }
    // Does not call the base, so a back key that arrives here is counted and has no other effect
    // on the layer.
    void onBackKey() override { ++backKeys; }
    int touches = 0;
    int backKeys = 0;
    bool claimAll = false;
};

class ScreenLayerTest : public StageTest {};

TEST_F(ScreenLayerTest, APausedDirectorStillRunsWhatIsExemptAndItsChildren) {
    Node* run = Node::create();
    Node* overlay = Node::create();
    Node* overlayChild = Node::create();
    // Only the overlay is exempted. Its child has no flag of its own, so the child's action shows
    // that the exemption reaches down the tree.
    overlay->setRunsWhileDirectorPaused(true);
    overlay->addChild(overlayChild);
    scene->addChild(run);
    scene->addChild(overlay);
    int runTicks = 0, overlayTicks = 0;
    run->schedule([&](float) { ++runTicks; }, "tick");
    overlay->schedule([&](float) { ++overlayTicks; }, "tick");
    // 60 points in one second is about one point per frame, so 30 frames move a running node about
    // 30 points. The tolerance of 1 allows for one frame's step.
    for (Node* node : {run, overlayChild}) node->runAction(MoveBy::create(1.f, Vec2(60, 0)));

    Director::getInstance()->pause();
    frames(30);
    EXPECT_EQ(0, runTicks) << "the paused run's call-backs";
    EXPECT_EQ(0.f, run->getPositionX()) << "the paused run's actions";
    EXPECT_EQ(30, overlayTicks) << "the overlay's call-backs";
    EXPECT_NEAR(30.f, overlayChild->getPositionX(), 1.f) << "actions under the overlay";

    overlay->pause();  // the overlay's own pause still holds
    frames(5);
    EXPECT_EQ(30, overlayTicks);
    overlay->resume();
    Director::getInstance()->resume();
    // The 35 frames spent paused are not made up: both the ticks and the movement count from these
    // 30 frames alone.
    frames(30);
    EXPECT_EQ(30, runTicks) << "the run goes on where it stopped";
    EXPECT_NEAR(30.f, run->getPositionX(), 1.f);
}

TEST_F(ScreenLayerTest, AModalOverlayTakesEveryTouchAndTheBackKeyFromWhatIsBelow) {
    ProbeLayer* below = ProbeLayer::create({});
    below->claimAll = true;
    below->setTouchEnabled(true);
    scene->addChild(below);
    frames(1);
    tap(Vec2(100, 100));
    Director::getInstance()->getBackKeyDispatcher()->dispatchBackKey();
    // This baseline proves that the lower layer does receive touches and the key when it is alone.
    // Later a count still at 1 means that nothing more arrived.
    ASSERT_EQ(1, below->touches);
    ASSERT_EQ(1, below->backKeys);

    ScreenLayer::Options options;
    options.overlayName = "pause";
    options.modal = true;
    ProbeLayer* overlay = ProbeLayer::create(options);
    int pressed = 0;
    MenuItem* item = MenuItem::create([&](Node*) { ++pressed; });
    item->setContentSize(Size(40, 40));
    item->setPosition(Vec2(0, 0));  // the menu sits at the centre (240, 160)
    overlay->addChild(Menu::create({item}));
    overlay->open(scene, 50);
    frames(1);

    // The first tap hits the item, which takes it before the overlay's own handler. The second
    // lands far from the 40-point item and falls through to the overlay, hence one touch there and
    // not two.
    tap(Vec2(240, 160));
    tap(Vec2(20, 20));
    Director::getInstance()->getBackKeyDispatcher()->dispatchBackKey();
    EXPECT_EQ(1, pressed) << "the overlay's own item still works";
    EXPECT_EQ(1, overlay->touches) << "the overlay swallows what its items leave";
    EXPECT_EQ(1, below->touches) << "nothing below the modal overlay is offered a touch";
    EXPECT_EQ(1, overlay->backKeys);
    EXPECT_EQ(1, below->backKeys) << "the back key stays with the overlay";

    // Visibility is the only thing changed here; the overlay stays in the scene, yet the lower
    // layer's count goes from 1 to 2.
    overlay->setVisible(false);  // a hidden overlay confines nothing
    tap(Vec2(20, 20));
    EXPECT_EQ(2, below->touches);
}

TEST_F(ScreenLayerTest, CloseRemovesTheLayerOnceAndRunsItsCallBackFromItsOwnHandler) {
    ScreenLayer::Options options;
    options.modal = true;
    ProbeLayer* overlay = ProbeLayer::create(options);
    int closed = 0;
    overlay->setOnClose([&] { ++closed; });
    // The item that calls close() is itself a descendant of the layer being closed, so the layer
    // is removed while a handler beneath it is still on the call stack.
    MenuItem* item = MenuItem::create([overlay](Node*) { overlay->close(); });
    item->setContentSize(Size(40, 40));
    item->setPosition(Vec2(0, 0));  // the menu sits at the centre (240, 160)
    overlay->addChild(Menu::create({item}));
    overlay->open(scene, 10);
    frames(1);
    tap(Vec2(240, 160));
    // A frame passes before the checks, so they hold whether the removal happens inside close() or
    // is put off to the end of the frame.
    frames(1);
    EXPECT_EQ(1, closed);
    EXPECT_EQ(0u, scene->getChildrenCount());
}

TEST_F(ScreenLayerTest, PrivateSheetsStayWhileAnotherHolderIsOnTheStage) {
    test::SheetFolder folder;
    // Two 8 × 8 pictures side by side fill the 16 × 8 sheet: a.png at x = 0 and b.png at x = 8.
    const std::vector<test::SheetFrame> pictures = {{"a.png", 0, 0, 8, 8, 255, 0, 0},
                                                    {"b.png", 8, 0, 8, 8, 0, 255, 0}};
    folder.writePng("private.png", 16, 8, pictures);
    folder.writeSheet("private.plist", "private.png", pictures);
    const std::string sheet = folder.file("private");
    // The cache is shared by the whole process. Emptying it first makes size() count this sheet's
    // frames alone, so the final 0 means they are gone.
    SpriteFrameCache::getInstance().removeAllSpriteFrames();
    ScreenLayer::Options options;
    options.privateSheets = {sheet};
    ProbeLayer* first = ProbeLayer::create(options);
    ProbeLayer* second = ProbeLayer::create(options);
    scene->addChild(first);
    const size_t loaded = SpriteFrameCache::getInstance().size();
    // Without frames to begin with, the later comparisons would be 0 against 0 and prove nothing,
    // so the test stops here.
    ASSERT_GT(loaded, 0u) << "fixture sheet " << sheet << ".plist did not load";
    scene->addChild(second);
    EXPECT_EQ(2, ScreenLayer::sheetUsers(sheet));
    // The user count falls from 2 to 1, which must leave the frames cached for the second layer.
    first->removeFromParent(true);
    EXPECT_EQ(loaded, SpriteFrameCache::getInstance().size()) << "still held by the second";
    second->removeFromParent(true);
    EXPECT_EQ(0u, SpriteFrameCache::getInstance().size()) << "released by the last holder";
    EXPECT_EQ(0, ScreenLayer::sheetUsers(sheet));
}

}  // namespace
}  // namespace tw
