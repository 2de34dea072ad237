// The per-frame loop of a normal run: hovering, distance per frame, the ticker and the clock,
// vertical flight under a held and a released touch, and the wraps at the top and bottom.
#include <gtest/gtest.h>

#include "engine/backend/InputRouter.h"     // tw::InputRouter (the keys by meaning)
#include "engine/bridge/NativeBridge.h"      // tw::NativeBridge
#include "engine/core/Director.h"            // tw::Director
#include "engine/core/BackKeyDispatcher.h"  // tw::BackKeyDispatcher
#include "engine/render/Sprite.h"            // tw::Sprite
#include "profile/Utility.h"                 // Utility::setIPad
#include "run/objects/Character.h"          // Character
#include "run/loop/GameLayer.h"          // GameLayer
#include "tests/run/RunFixture.h"   // RunTest

TEST_F(RunTest, HoversAndCountsDistanceAtEachSpeed) {
    struct Case { bool hd; bool powered; float speed; int perFrame; };
    // The distances match the speed divided by 4 with the fraction dropped: 14 / 4 gives 3, 6 / 4
    // gives 1 and 26 / 4 gives 6.
    const Case cases[] = {{false, false, 4.f, 1}, {false, true, 14.f, 3}, {true, false, 6.f, 1},
                          {true, true, 26.f, 6}};
    for (const Case& c : cases) {
        startRun();
        RunProbe run = probe();
        // Has to follow startRun, which sets the device class back to false.
        Utility::setIPad(c.hd);  // the speed constants follow the device class
        run.setPower(Power::PoweredFlight, c.powered);
        EXPECT_FLOAT_EQ(c.speed, run.layer()->getGameSpeed());
        step(5);
        // Only the difference over the next ten frames is checked, so whatever the start of the
        // run added does not matter.
        const int distance0 = run.distance();
        const float y0 = run.characterSprite()->getPositionY();
        step(10);
        EXPECT_EQ(distance0 + 10 * c.perFrame, run.distance()) << "speed " << c.speed;
        // The state stays empty until the first touch; without one the character neither climbs
        // nor sinks.
        EXPECT_EQ("", run.flyState());
        EXPECT_FLOAT_EQ(y0, run.characterSprite()->getPositionY()) << "hovering";
        EXPECT_FLOAT_EQ(0.5f * kHeight, y0);
        stopRun();
    }
}

TEST_F(RunTest, TickerCountsEveryFrameAndTheClockEverySecond) {
    startRun();
    RunProbe run = probe();
    step(1);
    EXPECT_EQ(1, run.score());
    EXPECT_EQ(1, run.seconds()) << "the clock's first call is in the first frame";
    // Frame 60 in total. The clock was first called in frame 1, so its second call is due in frame
    // 61, which the single step below adds.
    step(59);
    EXPECT_EQ(60, run.score());
    EXPECT_EQ(1, run.seconds());
    step(1);
    EXPECT_EQ(2, run.seconds());
    // 0.15 * 480 = 72. At one unit of distance a frame the run has not passed this first mark
    // after 61 frames, so it has not moved on yet.
    EXPECT_EQ(72, run.nextObstacleAt()) << "0.15 w on a 480-point window";
}

TEST_F(RunTest, HeldTouchClimbsAndReleasedOneSinks) {
    startRun();
    RunProbe run = probe();
    step(2);
    tw::Sprite* sprite = run.characterSprite();
    const float y0 = sprite->getPositionY();
    press();
    EXPECT_EQ("flyUp", run.flyState());
    const int n = 20;
    // Twenty frames keep the flight inside the lane: the climb is 0.24 * 210 + 0.02 = 50.42
    // points, from 160 to about 210.4, while the ceiling starts at 253.
    step(n);
    // Each held frame adds 0.2 + 4 * 0.01 to the step, which starts at 0.001.
    const float climbed = 0.24f * n * (n + 1) / 2.f + 0.001f * n;
    EXPECT_NEAR(y0 + climbed, sprite->getPositionY(), 0.05f);
    // Taps count touches, not frames: twenty held frames are still one tap.
    EXPECT_EQ(1, run.tapCount());

    release();
    EXPECT_EQ("flyDown", run.flyState());
    // The release puts the speed back to its start value, so nothing of the climb carries over and
    // the fall covers the same 50.42 points in the same twenty frames.
    EXPECT_FLOAT_EQ(0.001f, run.verticalSpeed());
    step(n);
    // The tolerance is double that of the climb, as rounding from both flights adds up here.
    EXPECT_NEAR(y0, sprite->getPositionY(), 0.1f) << "the fall mirrors the climb";
}

TEST_F(RunTest, LeavingTheScreenWrapsAround) {
    startRun();
    RunProbe run = probe();
    step(2);
    tw::Sprite* sprite = run.characterSprite();
    press();
    // Placed just past the edge by hand, since flying there would meet the cave ceiling first. One
    // step then puts the character at exactly -32, with no climb added.
    sprite->setPositionY(kHeight + 1.f);
    step(1);
    EXPECT_FLOAT_EQ(-0.1f * kHeight, sprite->getPositionY()) << "out at the top, in from below";

    // Switches to sinking, so the second half leaves at the bottom in the direction of flight:
    // from -1 to 352.
    release();
    sprite->setPositionY(-1.f);
    step(1);
    EXPECT_FLOAT_EQ(1.1f * kHeight, sprite->getPositionY()) << "out at the bottom, in from above";
}

TEST_F(RunTest, TouchWhileTouchesAreOffIsNotClaimedAndItsEndNotSeen) {
    startRun();
    RunProbe run = probe();
    step(2);
    run.setTouchEnabled(false);
    press();
    EXPECT_EQ("", run.flyState());
    EXPECT_EQ(0, run.tapCount());
    // Touches are on again before the release, so only the missing claim can keep the end away
    // from the run. If it got through, the state would read "flyDown".
    run.setTouchEnabled(true);
    release();
    EXPECT_EQ("", run.flyState()) << "the end of an unclaimed touch does not reach the run";
}

TEST_F(RunTest, BackKeyAsksToQuitAndTheAnswerEndsTheGame) {
    startRun();
    step(1);
    tw::NativeBridge& bridge = tw::NativeBridge::getInstance();
    // Emptied so that the last message read below can only come from the back key.
    bridge.clearSentMessages();
    EXPECT_EQ(1u, tw::Director::getInstance()->getBackKeyDispatcher()->dispatchBackKey());
    ASSERT_FALSE(bridge.sentMessages().empty());
    EXPECT_EQ("quitGame", bridge.sentMessages().back().name);
    EXPECT_FALSE(tw::Director::getInstance()->isEnding());
    // Stands in for the native side's answer. The key alone must not end the game, so isEnding is
    // checked both before and after the answer is delivered.
    bridge.post("resetListener");
    bridge.deliverPending();
    EXPECT_TRUE(tw::Director::getInstance()->isEnding());
}

namespace {
// Adds the comparison's result, 1 or 0, so the score and clock ticks that also reach this listener
// leave the count alone.
struct PauseRequests : RunListener {
    int count = 0;
    void onRunEvent(RunSource&, const RunEvent& event) override { count += event.kind == RunEventKind::PauseRequested; }
};
}  // namespace

TEST_F(RunTest, ThePauseKeyAsksForThePauseScreenWhileAliveAndBackStillAsksToQuit) {
    startRun();
    step(5);
    RunProbe run = probe();
    PauseRequests requests;
    run.events().add(&requests);
    tw::InputRouter input;
    input.pauseKey();
    EXPECT_EQ(1, requests.count) << "the pause key is not dead in a run";
    input.escapeKey();
    EXPECT_EQ(2, requests.count) << "Escape in a run is the pause request";
    // Locking the controls gives the dying state without a crash, so no frames need to pass
    // between the key presses.
    run.setControlsLocked(true);  // dying
    // Emptied first, so an empty list afterwards proves that this Escape was not passed on as a
    // quit question.
    tw::NativeBridge::getInstance().clearSentMessages();
    input.escapeKey();
    EXPECT_EQ(2, requests.count) << "nothing to pause while dying";
    EXPECT_TRUE(tw::NativeBridge::getInstance().sentMessages().empty()) << "and Escape is not the back key";
    // Unlocked again, so that the back key below is tried on a living run.
    run.setControlsLocked(false);
    run.events().remove(&requests);

    tw::NativeBridge::getInstance().clearSentMessages();
    input.back();
    const auto& sent = tw::NativeBridge::getInstance().sentMessages();
    // Stops the test here if nothing was sent, because back() on an empty list is undefined.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().name, "quitGame") << "the back key keeps the quit question reachable";
}
