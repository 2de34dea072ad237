// Single-touch dispatch: priority order, claiming and swallowing, eligibility of receivers,
// changes during dispatch; and back-key delivery.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/BackKeyDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace tw::test {
namespace {

// Verifies who is offered a touch, a wheel turn or the back key, in what order, and who hears the
// rest of a touch. Receiver layers append a line to g_events for each handler call, and the
// Touches fixture aims that pointer at its own list, so a test compares the complete sequence of
// calls. Touches are fed straight into the dispatcher by id and position, mostly without running a
// frame. Tests that depend on an object being freed use step() to drain the autorelease pool. The
// last part has layers change or remove themselves while being called.
std::vector<std::string>* g_events = nullptr;

// claims_ is the answer to both a touch and a wheel turn, so one flag decides whether the offer
// stops here or passes on.
class Receiver : public Layer {
public:
    static Receiver* create(const char* name, bool claims) { return createAndInit<Receiver>(name, claims); }
    bool init(const char* name, bool claims) {
        name_ = name;
        claims_ = claims;
        return Layer::init();
    }
    bool onTouchBegan(const Touch& touch) override {
        g_events->push_back(name_ + " began");
        lastLocation = touch.getLocation();
        // Runs before the answer is returned, which lets a test alter the set of receivers in the
        // middle of an offer.
        if (onBegan) onBegan();
        return claims_;
    }
    void onTouchMoved(const Touch&) override { g_events->push_back(name_ + " moved"); }
    void onTouchEnded(const Touch&) override { g_events->push_back(name_ + " ended"); }
    void onTouchCancelled(const Touch&) override { g_events->push_back(name_ + " cancelled"); }
    void onBackKey() override { g_events->push_back(name_ + " back"); }
    bool onScrollWheel(Vec2, float notches) override {
        // The cast drops any fraction, so 3.f is logged as 3 and -1.f as -1.
        g_events->push_back(name_ + " wheel " + std::to_string(int(notches)));
        return claims_;
    }

    std::function<void()> onBegan;
    Vec2 lastLocation;

private:
    std::string name_;
    bool claims_ = false;
};

class Touches : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events = &events;
        dispatcher = Director::getInstance()->getTouchDispatcher();
    }
    void TearDown() override {
        // g_events is cleared after the base call, because handlers write through it unchecked and
        // receivers may exist until the scene is torn down.
        EngineTest::TearDown();
        g_events = nullptr;
    }
    // Touch is enabled before the layer joins its parent, so registration happens on entering the
    // stage. For layers added straight to the scene, the order of add() calls is therefore the
    // order of registration, which decides between equal priorities. The returned pointer is not
    // owning: the tree keeps the layer.
    Receiver* add(const char* name, bool claims, int priority, Node* parent = nullptr) {
        Receiver* r = Receiver::create(name, claims);
        r->setTouchPriority(priority);
        r->setTouchEnabled(true);
        (parent ? parent : scene)->addChild(r);
        return r;
    }
    // The move is one point along each axis and the end repeats the moved position, all under
    // touch id 0.
    void tap(Vec2 at = Vec2(5, 5)) {
        dispatcher->touchBegan(0, at);
        dispatcher->touchMoved(0, at + Vec2(1, 1));
        dispatcher->touchEnded(0, at + Vec2(1, 1));
    }
    std::vector<std::string> events;
    TouchDispatcher* dispatcher = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(Touches, LowerPriorityFirstAndLaterRegisteredFirstAmongEquals) {
    add("layer", true, 0);
    add("menuA", false, kMenuTouchPriority);
    add("menuB", false, kMenuTouchPriority);
    add("late", false, 5);
    tap();
    // menuB registered after menuA and so comes first at the same priority. The layer claims and
    // swallows, which is why late, at priority 5, is not offered the touch.
    EXPECT_EQ(events, (Events{"menuB began", "menuA began", "layer began", "layer moved", "layer ended"}));
}

TEST_F(Touches, OnlyTheClaimerSeesMovesAndTheEnd) {
    add("low", true, 10);
    Receiver* high = add("high", false, 0);
    tap(Vec2(30, 40));
    EXPECT_EQ(events, (Events{"high began", "low began", "low moved", "low ended"}));
    // A receiver that declines has still been given the position; it just hears nothing of the
    // move and the end.
    EXPECT_EQ(high->lastLocation, Vec2(30, 40));
    events.clear();
    // Nobody claims: the end reaches no one.
    scene->removeAllChildren();
    add("none", false, 0);
    tap();
    EXPECT_EQ(events, (Events{"none began"}));
}

TEST_F(Touches, NonSwallowingClaimerLetsTheOfferGoOn) {
    add("back", true, 10);
    Receiver* front = add("front", true, 0);
    // Claiming and swallowing are separate: with swallowing off, the touch gets two claimers, and
    // each later event reaches both in the order of the offer.
    front->setSwallowsTouches(false);
    tap();
    EXPECT_EQ(events, (Events{"front began", "back began", "front moved", "back moved", "front ended", "back ended"}));
}

TEST_F(Touches, HiddenStoppedOrOffSceneReceiversAreSkipped) {
    Node* hiddenParent = Node::create();
    hiddenParent->setVisible(false);
    scene->addChild(hiddenParent);
    // Its own visible flag is untouched; the hidden parent rules it out. Priority -5 would put it
    // at the head of the log if it were offered the touch.
    add("underHidden", true, -5, hiddenParent);
    Receiver* off = Receiver::create("offStage", true);
    off->setTouchEnabled(true);  // not on the stage: not registered
    RefPtr<Receiver> keep(off);
    // A running layer of a scene that is not the running one.
    RefPtr<Scene> otherScene(Scene::create());
    Receiver* elsewhere = Receiver::create("otherScene", true);
    otherScene->addChild(elsewhere);
    // Entered by hand so that the layer counts as running and enabling touch takes effect,
    // although the Director is running another scene.
    otherScene->onEnter();
    elsewhere->setTouchEnabled(true);
    add("visible", true, 0);
    tap();
    EXPECT_EQ(events, (Events{"visible began", "visible moved", "visible ended"}));
    // Pairs with the manual onEnter above, so the scene leaves the stage before its last reference
    // goes.
    otherScene->onExit();
}

TEST_F(Touches, WheelGoesDownTheOfferUntilTakenAndLeavesTheTouchAlone) {
    Node* hiddenParent = Node::create();
    hiddenParent->setVisible(false);
    scene->addChild(hiddenParent);
    add("hidden", true, -5, hiddenParent);
    add("back", true, 10);
    add("front", false, 0);
    dispatcher->touchBegan(0, Vec2(1, 1));  // "back" claims the touch
    // front is offered the wheel first and declines, back takes it, and the result true reports
    // that someone did.
    EXPECT_TRUE(dispatcher->scrollWheel(Vec2(2, 2), 3.f));
    dispatcher->touchEnded(0, Vec2(1, 1));
    EXPECT_EQ(events, (Events{"front began", "back began", "front wheel 3", "back wheel 3", "back ended"}))
        << "the touch under way still ends at its claimer";

    events.clear();
    scene->removeAllChildren();
    add("untaken", false, 0);
    // Being offered the wheel is not enough: the receiver logs it but declines, so the result is
    // false.
    EXPECT_FALSE(dispatcher->scrollWheel(Vec2(), -1.f));
    // Under a modal node only what lies inside it is offered the wheel.
    Layer* modal = Layer::create();
    modal->setModal(true);
    scene->addChild(modal);
    // Priority 5 comes after the 0 of untaken, which is still on the stage. Without the modal
    // limit the log would therefore show untaken a second time, before inside.
    add("inside", true, 5, modal);
    EXPECT_TRUE(dispatcher->scrollWheel(Vec2(), 1.f));
    EXPECT_EQ(events, (Events{"untaken wheel -1", "inside wheel 1"}));
}

TEST_F(Touches, ReceiversChangingDuringDispatch) {
    Receiver* second = nullptr;
    Receiver* first = add("first", false, 0);
    second = add("second", true, 10);
    first->onBegan = [&] {
        // Priority -1 sorts ahead of first, so the insertion shifts the list while the offer is
        // going through it. The offer must neither call the newcomer nor skip or repeat second.
        add("added", true, -1);  // registered during the offer: not offered this touch
    };
    dispatcher->touchBegan(0, Vec2());
    second->setTouchEnabled(false);  // the claimer leaves: it gets nothing more
    dispatcher->touchEnded(0, Vec2());
    EXPECT_EQ(events, (Events{"first began", "second began"}));
}

TEST_F(Touches, ClaimerRemovedFromTheTreeGetsNoEnd) {
    Receiver* r = add("r", true, 0);
    dispatcher->touchBegan(0, Vec2());
    // No RefPtr is held, so r must not be used after the step below. The dispatcher has to drop
    // its claim on the layer as well as its registration, or the end would go to a freed object.
    r->removeFromParent();  // leaves the stage (and is freed by the next frame)
    step();
    dispatcher->touchEnded(0, Vec2());
    EXPECT_EQ(events, (Events{"r began"}));
    EXPECT_EQ(dispatcher->receiverCount(), 0u);
}

// A pop-up that closes itself from its own handlers, as dialogs do. After removing itself the
// handler only reads statics: it records whether the layer was already freed at that point.
class SelfClosing : public Layer {
public:
    static SelfClosing* create() { return createAndInit<SelfClosing>(); }
    bool onTouchBegan(const Touch&) override { return true; }
    void onTouchEnded(const Touch&) override { close(); }
    void onBackKey() override { close(); }
    static bool freed;
    static bool freedInsideHandler;

protected:
    // Writes a static, as a record inside the object could not be read after it is gone.
    ~SelfClosing() override { freed = true; }

private:
    // Once removeFromParent() returns, the scene's reference is gone and only the caller can be
    // keeping this object alive. Nothing after it may touch a member, hence the copy from one
    // static to the other.
    void close() {
        removeFromParent();
        freedInsideHandler = freed;
    }
};
bool SelfClosing::freed = false;
bool SelfClosing::freedInsideHandler = false;

TEST_F(Touches, LayerClosingItselfInItsHandlerLivesUntilTheHandlerReturns) {
    // The two dispatchers must each hold the layer during the call, so the same checks run once
    // through a touch and once through the back key.
    const struct { const char* handler; std::function<void(TouchDispatcher*)> press; } cases[] = {
        {"onTouchEnded", [](TouchDispatcher* touches) {
             touches->touchBegan(0, Vec2());
             touches->touchEnded(0, Vec2());
         }},
        {"onBackKey", [](TouchDispatcher*) { Director::getInstance()->getBackKeyDispatcher()->dispatchBackKey(); }},
    };
    for (const auto& c : cases) {
        // Statics carry over from the previous case, whose pop-up left freed set to true.
        SelfClosing::freed = SelfClosing::freedInsideHandler = false;
        SelfClosing* popup = SelfClosing::create();
        popup->setTouchEnabled(true);
        popup->setBackKeyEnabled(true);
        scene->addChild(popup);
        // With the pool's reference still there, the layer would survive its handler whatever the
        // dispatcher did, and the check below would prove nothing.
        step();  // the scene is now its only owner
        c.press(dispatcher);
        EXPECT_FALSE(SelfClosing::freedInsideHandler) << c.handler << ": freed while its handler still ran";
        // No frame runs between the press and this check: the layer goes as soon as the dispatcher
        // lets go of it, not at the next drain.
        EXPECT_TRUE(SelfClosing::freed) << c.handler << ": not freed once closed";
    }
}

TEST_F(Touches, OneTouchAtATimeAndCancel) {
    add("r", true, 0);
    dispatcher->touchBegan(1, Vec2());
    dispatcher->touchBegan(2, Vec2());  // second finger: ignored
    // Ends are matched by id: finger 2 was not accepted, so lifting it must not end the touch of
    // finger 1.
    dispatcher->touchEnded(2, Vec2());
    dispatcher->cancelActiveTouch();
    dispatcher->touchEnded(1, Vec2());  // already cancelled
    // A cancel takes the place of the end, so the late end for id 1 finds no claimer.
    EXPECT_EQ(events, (Events{"r began", "r cancelled"}));
    events.clear();
    // A lost end: the same id begins again.
    dispatcher->touchBegan(0, Vec2());
    // The dispatcher closes the unfinished touch with a cancel before offering the new one, so the
    // claimer sees each began followed by a cancelled or an ended.
    dispatcher->touchBegan(0, Vec2());
    dispatcher->touchEnded(0, Vec2());
    EXPECT_EQ(events, (Events{"r began", "r cancelled", "r began", "r ended"}));
}

TEST_F(Touches, LayersRegisterOnlyWhileOnTheStage) {
    Receiver* r = add("r", true, 0);
    EXPECT_TRUE(dispatcher->hasReceiver(r));
    // Keeps the layer alive between its removal and its return, when the scene no longer owns it.
    RefPtr<Receiver> keep(r);
    r->removeFromParent();
    EXPECT_FALSE(dispatcher->hasReceiver(r));
    scene->addChild(r);
    EXPECT_TRUE(dispatcher->hasReceiver(r)) << "touch enabling did not survive leaving the stage";
    r->setTouchEnabled(false);
    tap();
    // The layer is still on the stage here, so it is the disabled flag alone that keeps the tap
    // from it.
    EXPECT_EQ(events, (Events{}));
}

TEST_F(Touches, BackKeyGoesToEnabledLayersOfTheRunningScene) {
    BackKeyDispatcher* back = Director::getInstance()->getBackKeyDispatcher();
    Receiver* a = Receiver::create("a", false);
    Receiver* b = Receiver::create("b", false);
    Receiver* quiet = Receiver::create("quiet", false);
    a->setBackKeyEnabled(true);
    b->setBackKeyEnabled(true);
    scene->addChild(a);
    // Left without setBackKeyEnabled, and placed between the two enabled layers to show that it is
    // passed over.
    scene->addChild(quiet);
    scene->addChild(b);
    b->setVisible(false);  // hidden layers still hear the back key
    // The return value counts the layers that were called. Unlike a touch, the key is not claimed
    // by the first one: both a and b hear it.
    EXPECT_EQ(back->dispatchBackKey(), 2u);
    EXPECT_EQ(events, (Events{"a back", "b back"}));
    events.clear();
    a->removeFromParent();
    b->setBackKeyEnabled(false);
    // The two ways out of delivery at once: a has left the stage with its flag still on, while b
    // is on the stage with its flag off.
    EXPECT_EQ(back->dispatchBackKey(), 0u);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace tw::test
