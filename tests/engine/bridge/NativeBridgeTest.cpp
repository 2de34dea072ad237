// Bridge delivery: between frames only, in order, to every handler of a name, never to a removed
// group; targets live as long as their call-backs; a handler may replace the scene; held
// messages never reach the platform side.
#include "engine/bridge/NativeBridge.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"  // Director
#include "engine/core/Scene.h"     // Scene

namespace tw {
namespace {

// A target that reports its destruction.
class Probe : public Ref {
public:
    // The flag belongs to the test and must outlive the probe, since the destructor writes through
    // the pointer.
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { *destroyed_ = true; }
private:
    bool* destroyed_;
};

class NativeBridgeTest : public ::testing::Test {
protected:
    // The bridge and the director are singletons, so whatever an earlier test left in them would
    // show up in this one unless both are reset first.
    void SetUp() override {
        Director::getInstance()->reset();
        bridge.reset();
    }
    // Handlers and platform functions capture the test body's locals by reference, and those are
    // gone by now, so no frame may be stepped here before the bridge is reset.
    void TearDown() override {
        bridge.reset();
        Director::getInstance()->reset();
    }
    // Runs one frame; messages waiting from post reach their handlers inside it.
    void step() { Director::getInstance()->mainLoopStep(); }
    NativeBridge& bridge = NativeBridge::getInstance();
};

TEST_F(NativeBridgeTest, AnswersArriveAtTheNextFrameNotInsideSend) {
    std::vector<std::string> calls;
    // Runs synchronously inside send, which is why its entry is already in the list right after
    // the send below.
    bridge.setPlatform([&](const std::string& name, const BridgeParams& params) {
        calls.push_back("platform:" + name + ":" + params.at("score"));
        // Answering from within send only queues the message: the pending count becomes 1 and the
        // handler waits for step.
        bridge.post("resetListener", {{"answer", "yes"}});
    });
    bridge.addCallback("resetListener", "GameSceneSelectors", nullptr, [&](Ref*, const BridgeParams& params) {
        calls.push_back("handler:" + params.at("answer"));
    });
    bridge.send("submitScore", {{"score", "12"}});
    EXPECT_EQ(calls, std::vector<std::string>{"platform:submitScore:12"}) << "no call-back inside send";
    EXPECT_EQ(bridge.pendingCount(), 1u);
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"platform:submitScore:12", "handler:yes"}));
    step();
    EXPECT_EQ(calls.size(), 2u) << "delivered once";
    // One entry although a message was also posted: the sent record lists what went through send,
    // not what came back through post. ASSERT guards the index on the next line.
    ASSERT_EQ(bridge.sentMessages().size(), 1u);
    EXPECT_EQ(bridge.sentMessages()[0].name, "submitScore");
}

TEST_F(NativeBridgeTest, EveryHandlerOfANameRunsInOrderAndRemovedGroupsStaySilent) {
    std::vector<std::string> calls;
    // The text pointer is captured by value because the parameter is gone when the handler runs;
    // the literals passed in last for the whole program.
    auto record = [&](const char* what) { return [&calls, what](Ref*, const BridgeParams&) { calls.push_back(what); }; };
    bridge.addCallback("resetListener", "MenuSceneSelectors", nullptr, record("menu-1"));
    bridge.addCallback("resetListener", "MenuSceneSelectors", nullptr, record("menu-2"));  // back pressed twice
    bridge.addCallback("resetListener", "GameSceneSelectors", nullptr, record("game"));
    bridge.addCallback("stopAnimations", "getCoinsSelector", nullptr, record("stop"));
    EXPECT_EQ(bridge.callbackCount("MenuSceneSelectors"), 2u);

    // Posted first although its handler was registered last, so the expected list separates two
    // rules: messages go in posting order, and handlers of one name in registration order across
    // groups. The third message has no handler and adds nothing.
    bridge.post("stopAnimations");
    bridge.post("resetListener");
    bridge.post("nobodyListens");
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"stop", "menu-1", "menu-2", "game"}));

    calls.clear();
    // Removal goes by group, not by message name, so the game handler of the same name keeps
    // answering.
    bridge.removeGroup("MenuSceneSelectors");
    EXPECT_EQ(bridge.callbackCount("MenuSceneSelectors"), 0u);
    bridge.post("resetListener");
    step();
    EXPECT_EQ(calls, std::vector<std::string>{"game"});
}

TEST_F(NativeBridgeTest, AHandlerMayRemoveGroupsAndPostDuringDelivery) {
    std::vector<std::string> calls;
    bool targetGone = false;
    // Made with new, so the test owns the first reference and has to release it once the bridge
    // holds its own.
    Probe* target = new Probe(&targetGone);
    bridge.addCallback("replaceWithMainMenuScreen", "scoreScreenSelector", target, [&](Ref* sender, const BridgeParams&) {
        EXPECT_EQ(sender, target);
        calls.push_back("first");
        // The delivery is still walking this name's handlers. The second one was registered when
        // the frame began, yet it must be skipped, and the running handler's target must survive
        // losing its registration.
        bridge.removeGroup("scoreScreenSelector");  // its own group, and the next handler's
        bridge.post("replaceWithMainMenuScreen");
        EXPECT_FALSE(targetGone) << "the target lives until the handler returns";
    });
    bridge.addCallback("replaceWithMainMenuScreen", "scoreScreenSelector", nullptr,
                       [&](Ref*, const BridgeParams&) { calls.push_back("second"); });
    target->release();  // the bridge holds the only reference now
    EXPECT_FALSE(targetGone);

    bridge.post("replaceWithMainMenuScreen");
    step();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_TRUE(targetGone) << "released with its group";
    EXPECT_EQ(bridge.pendingCount(), 1u) << "an answer posted during a delivery waits for the next frame";
    // The waiting message finds no handler left but is still taken off the queue, so the count
    // falls to 0.
    step();
    EXPECT_EQ(bridge.pendingCount(), 0u);
    EXPECT_EQ(calls, std::vector<std::string>{"first"}) << "nobody of the removed group is called";
}

TEST_F(NativeBridgeTest, AHandlerReplacesTheSceneInTheSameFrame) {
    Scene* menu = Scene::create();
    Director::getInstance()->runWithScene(menu);
    Scene* next = Scene::create();
    // Nothing else holds this scene until the handler passes it on, so the test's own reference
    // keeps it valid through the frame and the comparison; the release below balances it.
    next->retain();
    bridge.addCallback("replaceWithMainMenuScreen", "scoreScreenSelector", nullptr,
                       [&](Ref*, const BridgeParams&) { Director::getInstance()->replaceScene(next); });
    bridge.post("replaceWithMainMenuScreen");
    step();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    next->release();

    // A director reset drops every frame hook; the bridge hooks in again at the next post.
    Director::getInstance()->reset();
    int delivered = 0;
    bridge.addCallback("startAnimations", "getCoinsSelector", nullptr, [&](Ref*, const BridgeParams&) { ++delivered; });
    bridge.post("startAnimations");
    step();
    EXPECT_EQ(delivered, 1);
}

// A replay watched in the game holds its messages back: the platform side hears none of them,
// not even later, while the sent record still lists them.
TEST_F(NativeBridgeTest, HeldMessagesNeverReachThePlatformSide) {
    std::vector<std::string> heard;
    bridge.setPlatform([&](const std::string& name, const BridgeParams&) { heard.push_back(name); });
    bridge.holdMessages(true);
    bridge.send("submitScore", {{"score", "12"}});
    bridge.send("unlockAchievement");
    step();
    EXPECT_TRUE(heard.empty()) << "held: " << heard.size() << " messages reached the platform side";
    // Lifting the hold and stepping once more tells dropping from postponing: a bridge that merely
    // queued held messages would deliver them here.
    bridge.holdMessages(false);
    step();
    EXPECT_TRUE(heard.empty()) << "held messages are dropped, not delivered later";
    bridge.send("sendFlurryReport");
    EXPECT_EQ(heard, std::vector<std::string>{"sendFlurryReport"});
    // Two held messages plus the one let through make three, oldest first.
    ASSERT_EQ(bridge.sentMessages().size(), 3u);
    EXPECT_EQ(bridge.sentMessages()[0].name, "submitScore");
}

}  // namespace
}  // namespace tw
