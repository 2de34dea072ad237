// Scheduled call-backs: order, frame timing of intervals / delays / repeats, pause, and changes
// made from inside a call-back.
#include <string>
#include <vector>

#include "engine/core/Frames.h"
#include "engine/core/Scheduler.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace tw::test {
namespace {

using Frames = std::vector<uint64_t>;

using Scheduling = NodeOnStageTest;

// Pins down in which frame, in which order and with what delta the scheduler calls back, and that
// its list survives changes made during a pass. Call-backs are registered through nodes, frames
// are run with step(), and the results are gathered in logs or lists of frame numbers. This layer
// supplies member functions to register, and its log pointer has to be set before the first frame.
// Several tests finish by counting live nodes or registrations, as a call-back may own or destroy
// nodes.
class Ticker : public Layer {
public:
    static Ticker* create() { return createAndInit<Ticker>(); }
    void tick(float) { log->push_back("tick"); }
    void updateMovingObjects(float) { log->push_back("move"); }
    std::vector<std::string>* log = nullptr;
};

TEST_F(Scheduling, PerFrameCallbacksRunInRegistrationOrder) {
    std::vector<std::string> log;
    Ticker* layer = Ticker::create();
    layer->log = &log;
    Node* other = Node::create();
    scene->addChild(other);
    scene->addChild(layer);
    other->schedule([&](float) { log.push_back("other"); }, "first");
    layer->schedule(&Ticker::tick);
    layer->schedule(&Ticker::updateMovingObjects);
    step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"other", "tick", "move", "other", "tick", "move"}));
    layer->unschedule(&Ticker::tick);
    EXPECT_FALSE(layer->isScheduled("tick"));
    log.clear();
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"other", "move"}));
}

TEST_F(Scheduling, IntervalsDelaysAndRepeatsInFrames) {
    struct Row {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        Frames expected;
    };
    // At 60 frames a second, a delay replaces the first interval and repeat counts the calls after
    // the first. Thus delay 0.25 s, interval 1 s and repeat 2 give three calls, at frames 15, 15 +
    // 60 = 75 and 135, while interval 0.5 s with repeat 1 gives frames 30 and 60.
    const Row rows[] = {
        {"everyFrame", 0.f, Node::kRepeatForever, 0.f, 3, {1, 2, 3}},
        {"oneSecond", 1.f, Node::kRepeatForever, 0.f, 130, {60, 120}},
        {"halfSecondTwice", 0.5f, 1, 0.f, 200, {30, 60}},
        {"delayedThenEverySecond", 1.f, 2, 0.25f, 200, {15, 75, 135}},
        {"once", 0.f, 0, 2.f, 200, {120}},
    };
    for (const Row& row : rows) {
        Frames fired;
        // The frame counter runs on from row to row, so expected numbers are relative to this
        // start.
        const uint64_t start = frame();
        node->schedule([&](float) { fired.push_back(frame() - start); }, row.name, row.interval, row.repeat,
                       row.delay);
        step(row.frames);
        // The unlimited rows would otherwise go on calling a closure that refers to this row's
        // fired, which dies at the end of the loop body.
        node->unschedule(row.name);
        EXPECT_EQ(fired, row.expected) << row.name;
    }
}

TEST_F(Scheduling, DeltaTimeIsTheGameTimeSinceTheLastCall) {
    std::vector<float> halfSecond, everyFrame;
    node->schedule([&](float dt) { halfSecond.push_back(dt); }, "t", 0.5f);
    node->schedule([&](float dt) { everyFrame.push_back(dt); }, "u");
    step(60);
    // The delta covers the whole interval, not the last frame: 60 frames hold two calls of 30
    // frames each. The comparison is exact, so the float result must equal the product to the last
    // bit.
    EXPECT_EQ(halfSecond, (std::vector<float>{30 * kFrameSeconds, 30 * kFrameSeconds}));
    ASSERT_EQ(everyFrame.size(), 60u);
    EXPECT_FLOAT_EQ(everyFrame.back(), 1.f / 60);
}

TEST_F(Scheduling, PausedTargetsKeepTheirRemainingTime) {
    Frames fired;
    node->schedule([&](float) { fired.push_back(frame()); }, "t", 0.5f);
    step(20);
    node->pause();
    step(100);
    EXPECT_TRUE(fired.empty());
    node->resume();
    step(10);
    // 20 of the 30 frames had passed before the pause, so 10 remain: 20 + 100 + 10 = 130. These
    // are absolute frame numbers and rely on the test starting at frame 0.
    EXPECT_EQ(fired, Frames({130}));
}

TEST_F(Scheduling, ChangesFromInsideCallbacks) {
    std::vector<std::string> log;
    Node* other = Node::create();
    scene->addChild(other);
    node->schedule([&](float) {
        log.push_back("a");
        // The closure goes on using its captures after dropping its own registration, so the
        // scheduler has to keep it alive until it returns.
        node->unschedule("a");                         // itself
        other->unscheduleAllCallbacks();               // one later in this pass
        node->schedule([&](float) { log.push_back("c"); }, "c");  // new: from the next pass
    }, "a");
    other->schedule([&](float) { log.push_back("b"); }, "b");
    step(2);
    // Frame one runs a, which cancels b before its turn; c, registered in that pass, first runs in
    // frame two.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST_F(Scheduling, CallbackMayRemoveItsOwnNode) {
    CountedNode* counted = CountedNode::create();
    scene->addChild(counted);
    int calls = 0;
    // The node that owns this closure loses its place in the tree while the closure runs. The
    // later steps must neither call it again nor leave its registration behind.
    counted->schedule([&](float) { ++calls; counted->removeFromParent(); }, "die");
    step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(CountedNode::alive(), 0);
    EXPECT_EQ(Director::getInstance()->getScheduler()->scheduledCount(), 0u);
}

// Dropping a call-back that holds the last reference to another scheduled node frees that node
// while the scheduler tidies up; its own registrations go too.
TEST_F(Scheduling, DroppedCallbackMayFreeAnotherScheduledNode) {
    RefPtr<CountedNode> owned(CountedNode::create());
    scene->addChild(owned.get());
    int ownedCalls = 0;
    owned->schedule([&](float) { ++ownedCalls; }, "own");
    owned->removeFromParent(false);  // off stage, still scheduled, held only by `owned`
    // The closure holds its own copy of the RefPtr. After the reset below, that copy keeps the
    // node alive once the autorelease pool has let go, until this one-shot call is done and
    // dropped.
    node->scheduleOnce([keep = owned](float) {}, "holder", 0.f);
    owned.reset();
    step(3);
    EXPECT_EQ(CountedNode::alive(), 0);
    // Being off the stage, the node's own call-back stays paused for as long as the node lives.
    EXPECT_EQ(ownedCalls, 0);
    EXPECT_EQ(Director::getInstance()->getScheduler()->scheduledCount(), 0u);
}

TEST_F(Scheduling, ScheduleUpdateCallsTheVirtualUpdate) {
    struct Updating : Node {
        static Updating* create() { return createAndInit<Updating>(); }
        void update(float dt) override { total += dt; }
        float total = 0;
    };
    Updating* u = Updating::create();
    scene->addChild(u);
    u->scheduleUpdate();
    step(60);
    // 60 frames of 1/60 s add up to 1; the tolerance allows for rounding in the float sum.
    EXPECT_NEAR(u->total, 1.f, 1e-4);
    u->unscheduleUpdate();
    step(5);
    EXPECT_NEAR(u->total, 1.f, 1e-4);
}

}  // namespace
}  // namespace tw::test
