// How action durations map onto 60 Hz frames: the frame on which each call-back fires and the
// frame on which interval actions reach their end state.
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace tw::test {
namespace {

using Fired = std::vector<uint64_t>;

// One row of the table. The action is built inside the running test rather than with the table, so
// its call-backs can write to that test's own record.
struct TimingCase {
    const char* name;
    // Builds the action; `mark` makes a call-back that records the frame it fires on.
    std::function<Action*(const std::function<Action*()>& mark)> build;
    // Usually runs past the last expected call so that a surplus one shows: three repeats of 60
    // frames run for 250, where a fourth would appear at 240.
    int framesToRun;
    // A frame is listed once per call-back, so {1, 1, 30, 30} means two on each; an empty list
    // means that nothing may fire.
    Fired expected;  // frames relative to the first frame after runAction (frame 1)
};

// WithParamInterface adds only the parameter, since EngineTest already brings the test base class
// that TestWithParam would add a second time.
class ActionTiming : public EngineTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ActionTiming, CallbacksFireOnTheStatedFrames) {
    const TimingCase& c = GetParam();
    Node* node = Node::create();
    scene->addChild(node);
    Fired fired;
    // Makes a new action on each call, so one table entry can place several marks. They write to
    // `fired` by reference, and it has to outlive the steps.
    auto mark = [&fired]() -> Action* { return CallFunc::create([&fired] { fired.push_back(frame()); }); };
    node->runAction(c.build(mark));  // between frames: the first step is frame 1
    step(c.framesToRun);
    EXPECT_EQ(fired, c.expected) << c.name;
}

std::string caseName(const ::testing::TestParamInfo<TimingCase>& info) { return info.param.name; }

// An instant shares the frame on which the delay before it ends, so a 1 s delay and its call both
// land on 60. A new round of a repeat waits for the next frame: a call followed by 1 s fires on 1,
// then 61. A delay of 0.01 s is 0.6 of a frame and still takes a whole one.
INSTANTIATE_TEST_SUITE_P(
    Table, ActionTiming,
    ::testing::Values(
        TimingCase{"CallFuncAlone", [](auto& m) { return m(); }, 3, {1}},
        TimingCase{"Delay0", [](auto& m) { return Sequence::create({DelayTime::create(0), m()}); }, 3, {1}},
        TimingCase{"DelayOneFrame", [](auto& m) { return Sequence::create({DelayTime::create(1.f / 60), m()}); }, 3, {1}},
        TimingCase{"DelayHalfSecond", [](auto& m) { return Sequence::create({DelayTime::create(0.5f), m()}); }, 40, {30}},
        TimingCase{"Delay1", [](auto& m) { return Sequence::create({DelayTime::create(1), m()}); }, 70, {60}},
        TimingCase{"Delay2_5", [](auto& m) { return Sequence::create({DelayTime::create(2.5f), m()}); }, 160, {150}},
        TimingCase{"AbsurdDelayDoesNotWrapAround",
                   [](auto& m) { return Sequence::create({DelayTime::create(1e30f), m()}); }, 3, {}},
        TimingCase{"TwoDelaysAddUp",
                   [](auto& m) { return Sequence::create({DelayTime::create(1), m(), DelayTime::create(1), m()}); },
                   130, {60, 120}},
        TimingCase{"InstantsShareAFrame", [](auto& m) { return Sequence::create({m(), m(), DelayTime::create(0.5f), m(), m()}); },
                   40, {1, 1, 30, 30}},
        TimingCase{"RepeatOfDelayThenCall",
                   [](auto& m) { return Repeat::create(Sequence::create({DelayTime::create(1), m()}), 3); },
                   250, {60, 120, 180}},
        TimingCase{"RepeatOfInstantTakesAFrameEach", [](auto& m) { return Repeat::create(m(), 3); }, 6, {1, 2, 3}},
        TimingCase{"ForeverCallThenSecond",
                   [](auto& m) { return RepeatForever::create(Sequence::create({m(), DelayTime::create(1)})); },
                   181, {1, 61, 121, 181}},
        TimingCase{"ForeverCallThenHundredth",
                   [](auto& m) { return RepeatForever::create(Sequence::create({m(), DelayTime::create(0.01f)})); },
                   4, {1, 2, 3, 4}},
        TimingCase{"ForeverFifteenSeconds",
                   [](auto& m) { return RepeatForever::create(Sequence::create({DelayTime::create(15), m()})); },
                   1800, {900, 1800}},
        TimingCase{"SpawnEndsWithLongestChild",
                   [](auto& m) {
                       // The turn is over after 30 frames and the move after 90; the call has to
                       // wait for the longer of them.
                       return Sequence::create({Spawn::create({RotateBy::create(0.5f, 360), MoveBy::create(1.5f, Vec2(10, -10))}), m()});
                   },
                   100, {90}},
        TimingCase{"SpawnRunsInstantsOnFirstFrame",
                   [](auto& m) { return Spawn::create({DelayTime::create(1), m()}); }, 5, {1}},
        TimingCase{"NestedSequences",
                   [](auto& m) {
                       // The inner sequence ends on frame 30 together with its call, so the second
                       // delay uses frames 31 to 60. Nesting itself costs no frame.
                       return Sequence::create({Sequence::create({DelayTime::create(0.5f), m()}),
                                                Sequence::create({DelayTime::create(0.5f), m()})});
                   },
                   70, {30, 60}}),
    caseName);

// Interval actions of d seconds reach their end state on frame round(d * 60) (at least 1) and
// not a frame earlier.
TEST_F(EngineTest, IntervalActionsReachTheirEndOnTheirLastFrame) {
    struct Row {
        float seconds;
        uint64_t lastFrame;
    };
    // A duration of zero still needs one step to take effect, the same as 1/60 s.
    for (const Row& row : {Row{0.f, 1}, Row{1.f / 60, 1}, Row{0.5f, 30}, Row{1.f, 60}, Row{2.5f, 150}}) {
        Node* node = Node::create();
        scene->addChild(node);
        // The rows share one running clock, so each measures from its own start.
        const uint64_t start = frame();
        node->runAction(MoveTo::create(row.seconds, Vec2(120, 60)));
        // Stops one frame short to catch an early end: at 0.5 s, x is 120 x 29/30 = 116 after 29
        // frames. Rows that last a single frame have no earlier one to look at.
        if (row.lastFrame > 1) {
            step(static_cast<int>(row.lastFrame - 1));
            EXPECT_LT(node->getPositionX(), 120.f) << row.seconds << " s ended early";
            EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        }
        step();
        EXPECT_EQ(frame() - start, row.lastFrame);
        // Compared exactly: the last frame has to land on the target itself, not on a sum of
        // rounded steps.
        EXPECT_EQ(node->getPosition(), Vec2(120, 60)) << row.seconds << " s";
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << row.seconds << " s still running";
        node->removeFromParent();
    }
}

// The outer call runs on frame 1 and adds an action during the manager's pass. The new one must
// wait until frame 2; otherwise a call-back that keeps starting actions could hold up a single
// frame without end.
TEST_F(EngineTest, ActionStartedFromACallbackBeginsInTheNextFrame) {
    Node* node = Node::create();
    scene->addChild(node);
    Fired fired;
    node->runAction(CallFunc::create([&] {
        node->runAction(CallFunc::create([&] { fired.push_back(frame()); }));
    }));
    step(3);
    EXPECT_EQ(fired, Fired({2}));
}

// The tick is registered first and must still come second, so the order follows from the kind of
// work and not from who asked first.
TEST_F(EngineTest, ActionsRunBeforeScheduledCallbacksInAFrame) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<std::string> order;
    node->schedule([&](float) { order.push_back("tick"); }, "tick");
    node->runAction(CallFunc::create([&] { order.push_back("action"); }));
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"action", "tick"}));
}

}  // namespace
}  // namespace tw::test
