// What each action does to its node, and the action manager's stop / pause / tag rules,
// including stops and removals from inside an action's own call-back.
#include <cmath>
#include <vector>

#include "engine/actions/Actions.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace tw::test {
namespace {

using Actions = NodeOnStageTest;

// Both moves and the turn run side by side for 30 frames. Half way x is 10 + 15 = 25; the outside
// change makes it 125 and the remaining 15 units 140. An action that wrote start plus progress
// would wipe out the 100.
TEST_F(Actions, RelativeMovesAndTurnsAddUpWithOtherChanges) {
    node->setPosition(10, 10);
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    node->runAction(MoveBy::create(0.5f, Vec2(0, -60)));
    node->runAction(RotateBy::create(0.5f, 90));
    step(15);
    node->setPositionX(node->getPositionX() + 100);  // the game moves the node meanwhile
    step(15);
    EXPECT_NEAR(node->getPositionX(), 140.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), -50.f, 1e-3);
    EXPECT_NEAR(node->getRotation(), 90.f, 1e-3);
}

// Each turn lasts 60 frames and is checked at frame 30 and at its end. From 350 to 10 the short
// way is +20 degrees, passing 360; from 10 to 350 it is -20, passing 0.
TEST_F(Actions, AbsoluteActionsEndExactlyOnTheirTargets) {
    struct Row {
        float startRotation, endRotation, midway;  // midway: rotation after half the frames
    };
    // RotateTo takes the shorter way round.
    for (const Row& row : {Row{350, 10, 360}, Row{10, 350, 0}, Row{0, 90, 45}}) {
        node->setRotation(row.startRotation);
        node->runAction(RotateTo::create(1, row.endRotation));
        step(30);
        // fmod keeps the sign of its dividend, so 360 is added first: an angle held as -10 then
        // compares as 350.
        EXPECT_NEAR(std::fmod(node->getRotation() + 360.f, 360.f), std::fmod(row.midway, 360.f), 1e-3)
            << row.startRotation << " -> " << row.endRotation;
        step(30);
        EXPECT_NEAR(std::fmod(node->getRotation() + 360.f, 360.f), row.endRotation, 1e-3);
    }
    node->setScale(2);
    node->runAction(ScaleTo::create(0.5f, 0.5f, 3.f));
    step(30);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3.f);
    // ScaleBy multiplies the current scale of each axis, so 0.5 and 3 become 1 and 6.
    node->runAction(ScaleBy::create(0.5f, 2.f));
    step(30);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 6.f);
}

// Starting at 200, the fade has to be at 100 after 30 of its 60 frames; one that assumed full
// opacity at the start would be near 128. The later fades likewise begin where the one before
// ended.
TEST_F(Actions, FadesGoFromTheCurrentOpacity) {
    node->setOpacity(200);
    node->runAction(FadeOut::create(1));
    step(30);
    EXPECT_EQ(node->getOpacity(), 100);
    step(30);
    EXPECT_EQ(node->getOpacity(), 0);
    node->runAction(FadeIn::create(0.5f));
    step(30);
    EXPECT_EQ(node->getOpacity(), 255);
    node->runAction(FadeTo::create(0.1f, 51));
    step(6);
    EXPECT_EQ(node->getOpacity(), 51);
}

// Ten blinks in 60 frames give slices of 6 frames, each hidden for 3, hence 10 changes to hidden
// and 30 hidden frames. Edges are counted as well as frames, so that one long hidden stretch could
// not pass.
TEST_F(Actions, BlinkHidesOncePerSliceAndRestoresVisibility) {
    node->runAction(Blink::create(1, 10));
    int hiddenFrames = 0, hideEdges = 0;
    bool wasVisible = true;
    for (int i = 0; i < 60; ++i) {
        step();
        if (!node->isVisible()) ++hiddenFrames;
        if (wasVisible && !node->isVisible()) ++hideEdges;
        wasVisible = node->isVisible();
    }
    EXPECT_EQ(hideEdges, 10);
    EXPECT_EQ(hiddenFrames, 30);
    EXPECT_TRUE(node->isVisible());
    // Stopped half way through a hidden phase: visibility comes back.
    node->runAction(Blink::create(1, 1));
    // One blink in a second makes a single 60-frame slice, so frame 10 falls in its hidden half.
    step(10);
    ASSERT_FALSE(node->isVisible());
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());
    // Stopped before its first frame: a hidden node stays hidden.
    node->setVisible(false);
    node->runAction(Blink::create(1, 2));
    node->stopAllActions();
    EXPECT_FALSE(node->isVisible());
}

// The risk is a second blink that takes the hidden state it finds at its start for the node's own
// and restores that at its end.
TEST_F(Actions, OverlappingBlinksLeaveTheNodeVisible) {
    // A power blinks the character 0.3 s in and its timer blinks it again 0.5 s in: the second
    // starts while the first has the node hidden. Whichever order they end in, it ends shown.
    struct Second { int startsAt; float seconds; };  // ends after / before the first
    // The first blink covers frames 1 to 60. The second covers frames 2 to 61 in one row and 26 to
    // 40 in the other, so it ends last once and first once.
    for (Second second : {Second{1, 1.f}, Second{25, 0.25f}}) {
        node->setVisible(true);
        node->runAction(Blink::create(1, 10));
        step(second.startsAt);
        ASSERT_FALSE(node->isVisible()) << "the second blink should start while the node is hidden";
        node->runAction(Blink::create(second.seconds, 5));
        // Long enough for both blinks to finish in either row.
        step(90);
        EXPECT_TRUE(node->isVisible()) << "second blink started at frame " << second.startsAt;
    }
    // A blink stopped half way while another runs: the survivor still restores at its end.
    node->runAction(Blink::create(1, 10));
    Action* shorter = node->runAction(Blink::create(1, 10));
    step(2);
    node->stopAction(shorter);
    // The surviving blink has 58 frames left, so 70 take it past its end.
    step(70);
    EXPECT_TRUE(node->isVisible());
}

// Instant actions take no time of their own, so one step runs the whole sequence. The node and the
// data pointer must reach the call-backs unchanged.
TEST_F(Actions, InstantActionsAndCallbackArguments) {
    Node* seenTarget = nullptr;
    void* seenData = nullptr;
    int data = 7;
    node->runAction(Sequence::create({Hide::create(), CallFuncN::create([&](Node* n) { seenTarget = n; }),
                                      CallFuncND::create([&](Node*, void* d) { seenData = d; }, &data)}));
    step();
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(seenTarget, node);
    EXPECT_EQ(seenData, &data);
    node->runAction(Show::create());
    step();
    EXPECT_TRUE(node->isVisible());
}

// The delay ends on frame 6, and the removal follows in that same frame. The scene held the last
// reference, so `counted` dangles after the step and only the static count may be asked.
TEST_F(Actions, RemoveSelfEndsTheSequenceAndFreesTheNode) {
    CountedNode* counted = CountedNode::create();
    scene->addChild(counted);
    bool after = false;
    counted->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(),
                                         CallFunc::create([&] { after = true; })}));
    step(6);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // only the fixture's node is left
    EXPECT_FALSE(after) << "the call-back after RemoveSelf ran although clean-up stopped the sequence";
    EXPECT_EQ(CountedNode::alive(), 0);
}

// The first call-back stops its own sequence in the middle of a step, along with an action that
// has yet to step in this pass. Neither the 2 nor the 3 may be recorded, although both were
// already due in the first frame.
TEST_F(Actions, StoppingFromInsideACallbackStopsTheRestAtOnce) {
    std::vector<int> ran;
    node->runAction(Sequence::create({CallFunc::create([&] { ran.push_back(1); node->stopAllActions(); }),
                                      CallFunc::create([&] { ran.push_back(2); })}));
    Action* other = node->runAction(RepeatForever::create(Sequence::create(
        {CallFunc::create([&] { ran.push_back(3); }), DelayTime::create(1)})));
    other->setTag(5);
    step(3);
    EXPECT_EQ(ran, std::vector<int>({1})) << "later call-backs of stopped actions ran";
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The call-back destroys a node whose action is still to come in the pass, and then the node its
// own action runs on. `a` gets its action first so that it steps first; in the other order `b`
// would count a call before its removal.
TEST_F(Actions, CallbackMayRemoveItsOwnTargetAndOtherNodes) {
    CountedNode* a = CountedNode::create();
    CountedNode* b = CountedNode::create();
    scene->addChild(a);
    scene->addChild(b);
    int bCalls = 0;
    a->runAction(CallFunc::create([&] {
        b->removeFromParent();
        a->removeFromParent();
    }));
    b->runAction(RepeatForever::create(CallFunc::create([&] { ++bCalls; })));
    step(2);
    EXPECT_EQ(bCalls, 0) << "an action of a node removed earlier in the pass still stepped";
    EXPECT_EQ(CountedNode::alive(), 0);
    EXPECT_EQ(Director::getInstance()->getActionManager()->numberOfRunningActions(), 0u);
}

// After the reset, the copy captured by the call-back is the last owner of the off-stage node.
// Releasing the finished action therefore destroys that node, and its waiting action has to leave
// the manager while the manager is itself clearing up.
TEST_F(Actions, FinishedCallbackMayFreeAnotherNodeWithActions) {
    RefPtr<CountedNode> owned(CountedNode::create());
    owned->runAction(RepeatForever::create(RotateBy::create(1, 90)));  // off stage: waiting
    node->runAction(CallFunc::create([keep = owned] {}));
    owned.reset();
    step(2);
    EXPECT_EQ(CountedNode::alive(), 0);
    EXPECT_EQ(Director::getInstance()->getActionManager()->numberOfRunningActions(), 0u);
}

// The move covers 1 unit and the turn 1 degree a frame, so positions read as frames run: 10, still
// 10 after the pause, then 20. Once the move is stopped by its tag, the turn still needs 40 frames
// to reach 60, as the paused ones did not count.
TEST_F(Actions, TagsCountsAndPause) {
    Action* move = MoveBy::create(1, Vec2(60, 0));
    move->setTag(3);
    node->runAction(move);
    node->runAction(RotateBy::create(1, 60));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(3), move);
    step(10);
    node->pause();
    step(10);
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-3) << "a paused node's action advanced";
    node->resume();
    step(10);
    EXPECT_NEAR(node->getPositionX(), 20.f, 1e-3);
    node->stopActionByTag(3);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(40);
    EXPECT_NEAR(node->getPositionX(), 20.f, 1e-3);
    EXPECT_NEAR(node->getRotation(), 60.f, 1e-3);
}

// The child's position is relative to its parent, so its 30 units are its own movement. The parent
// must be at exactly 0, as its action has not stepped.
TEST_F(Actions, PausingANodeLeavesItsChildrenRunning) {
    Node* child = Node::create();
    node->addChild(child);
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    child->runAction(MoveBy::create(1, Vec2(60, 0)));
    node->pause();
    step(30);
    EXPECT_EQ(node->getPositionX(), 0.f);
    EXPECT_NEAR(child->getPositionX(), 30.f, 1e-3);
}

// The 10 frames spent off the stage use up none of the duration: after entering, the move still
// takes its full 30 frames. The RefPtr keeps the node alive while it has no parent.
TEST_F(Actions, NodesOffTheStageDoNotAdvanceUntilTheyEnter) {
    RefPtr<Node> loose(Node::create());
    loose->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    step(10);
    EXPECT_EQ(loose->getPositionX(), 0.f);
    scene->addChild(loose.get());
    step(30);
    EXPECT_NEAR(loose->getPositionX(), 30.f, 1e-3);
}

// Without clean-up nobody stops the action explicitly, so the node's destruction has to take it
// out of the manager, which would otherwise go on stepping a freed target.
TEST_F(Actions, ActionsDieWithANodeRemovedWithoutCleanup) {
    CountedNode* counted = CountedNode::create();
    scene->addChild(counted);
    counted->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    counted->removeFromParent(false);  // no clean-up: nothing else holds it
    step();
    EXPECT_EQ(CountedNode::alive(), 0);
    EXPECT_EQ(Director::getInstance()->getActionManager()->numberOfRunningActions(), 0u);
}

// A single null child spoils the whole sequence instead of being skipped, and a blink count of
// zero leaves no slices to divide the time into.
TEST_F(Actions, BadArgumentsGiveNull) {
    EXPECT_EQ(CallFunc::create(nullptr), nullptr);
    EXPECT_EQ(Sequence::create({DelayTime::create(1), nullptr}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(Blink::create(1, 0), nullptr);
}

}  // namespace
}  // namespace tw::test
