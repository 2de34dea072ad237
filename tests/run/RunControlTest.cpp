// The operations a run offers the screens, called from the run's side with no screen at all:
// a continue resumed or declined, an extra used.
#include <gtest/gtest.h>

#include <vector>  // std::vector

#include "engine/render/Sprite.h"  // tw::Sprite
#include "profile/Utility.h"       // Utility::setExtrasCount, getExtrasCount
#include "run/loop/GameLayer.h"    // GameLayer
#include "run/loop/RunControl.h"   // RunControl
#include "run/objects/RandomParallaxBg.h"  // RandomParallaxBg
#include "tests/run/RunFixture.h"  // RunTest

namespace {

/// Every event a run announces, in order.
struct Heard : RunListener {
    // Events are stored as copies, so a test can read them after the send that delivered them is
    // over.
    std::vector<RunEvent> events;
    void onRunEvent(RunSource&, const RunEvent& event) override { events.push_back(event); }
    // Drops `value` and `detail`, so one vector comparison checks both which events came and their
    // order.
    std::vector<RunEventKind> kinds() const {
        std::vector<RunEventKind> out;
        for (const RunEvent& e : events) out.push_back(e.kind);
        return out;
    }
};

}  // namespace

TEST_F(RunTest, AContinueResumesTheEndedRunAndADeclineIsAnnouncedWithItsCount) {
    startRun();
    step(2);
    const RunProbe probed = probe();
    const RunControl run(probed.layer());
    RandomParallaxBg* rock = probed.cavePiece(CavePool::FloorRock, 0);
    putWallOnCharacter(rock, false);
    // At 60 frames a second the 1.5-second fall takes 90 frames; the other two leave room for the
    // contact itself.
    step(92);  // the death and its 1.5-second fall: the run has ended
    ASSERT_TRUE(probed.ended());
    // Takes the rock off the character, to x = -960, so the resumed run does not start inside the
    // wall that ended it.
    rock->getSprite()->setPositionX(-2.f * kWidth);

    EXPECT_EQ(1, run.offerContinue()) << "the first offer costs one star";
    Heard heard;
    // The listener joins after the offer, so the StarsChanged expected below must come from the
    // resume, not from the offer.
    run.events().add(&heard);
    Utility::isPauseScene = true;  // the game went to the background during the offer
    run.resumeAfterContinue();
    EXPECT_EQ((std::vector<RunEventKind>{RunEventKind::StarsChanged, RunEventKind::Resumed}), heard.kinds());
    EXPECT_FALSE(probed.controlsLocked());
    EXPECT_TRUE(probed.running());
    EXPECT_FALSE(probed.ended());
    ASSERT_NE(nullptr, probed.character());
    EXPECT_FALSE(probed.characterFrozen());
    const int distance = probed.distance();
    step(5);
    EXPECT_EQ(distance + 5, probed.distance()) << "the resumed run scrolls on";
    // Looks at the list again after five more frames, because a pause request could also come from
    // a later frame than the resume call.
    for (const RunEvent& e : heard.events)
        EXPECT_NE(RunEventKind::PauseRequested, e.kind) << "the player chose to go on: no pause screen follows";

    EXPECT_EQ(2, run.offerContinue()) << "each offer of the run costs one star more";
    // Emptied after the second offer, so that indexes 0 and 1 are the two declines.
    heard.events.clear();
    run.declineContinue(true);
    run.declineContinue(false);
    ASSERT_EQ(2u, heard.events.size());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(RunEventKind::ContinueDeclined, heard.events[i].kind);
        EXPECT_EQ(2, heard.events[i].value) << "the offers made in the run";
    }
    EXPECT_EQ(1, heard.events[0].detail) << "closed by the player";
    EXPECT_EQ(0, heard.events[1].detail) << "the countdown ran out";
    // The run outlives this local listener until TearDown, so its address must leave the hub
    // first.
    run.events().remove(&heard);
}

TEST_F(RunTest, AnExtraIsUsedOnlyWhenOwnedAndOnlyInANormalRun) {
    struct Case {
        const char* name;
        int sceneType;
        int owned;
        bool used;
    };
    const Case cases[] = {
        {"normal run, one owned", kSceneTypeNormal, 1, true},
        {"normal run, none owned", kSceneTypeNormal, 0, false},
        {"help run, one owned", kSceneTypeHelp, 1, false},
    };
    for (const Case& c : cases) {
        startRun(PieceShape::Box, c.sceneType);
        step(2);
        // The count is set after startRun, which moves the settings store to a new profile folder.
        Utility::setExtrasCount(kExtrasTypeRocketSpecial, c.owned);
        const RunControl run(layer());
        Heard heard;
        run.events().add(&heard);
        EXPECT_EQ(c.used, run.useExtra(kExtrasTypeRocketSpecial)) << c.name;
        // A used extra takes the count from 1 to 0; a refusal leaves it alone, so the help run
        // still owns 1.
        EXPECT_EQ(c.used ? 0 : c.owned, Utility::getExtrasCount(kExtrasTypeRocketSpecial)) << c.name;
        // ExtraStarted has to be the first event heard. The emptiness check comes first because
        // front() on an empty vector is undefined, and a refused extra may announce nothing.
        const bool started = !heard.events.empty() && heard.events.front().kind == RunEventKind::ExtraStarted;
        EXPECT_EQ(c.used, started) << c.name;
        run.events().remove(&heard);
        stopRun();
    }
}
