// Extras in a run: each timed extra's flags for exactly its time, its start and end heard by the
// run's listeners, the mystery box's draw, and the counters the extras keep.
#include <gtest/gtest.h>

#include <functional>  // std::function
#include <map>         // std::map
#include <set>         // std::set
#include <vector>      // std::vector

#include "engine/render/Sprite.h"       // tw::Sprite

#include "profile/Utility.h"             // Utility
#include "run/objects/Extras.h"                  // Extras
#include "run/loop/GameLayer.h"               // GameLayer
#include "run/objects/RandomParallaxBg.h"        // RandomParallaxBg
#include "run/state/SceneryMath.h"             // run::kWideCeilingHeight, kWideFloorHeight
#include "tests/run/fill/FillFixture.h"  // FillTest

namespace {

/// The extras' start and end events a run announces.
struct ExtraLog : RunListener {
    // Whole events are kept, not just their kinds, because the tests also read detail (the extra's
    // type) and value (its seconds, or the new count for a counted event).
    std::vector<RunEvent> events;
    void onRunEvent(RunSource&, const RunEvent& event) override {
        if (event.kind == RunEventKind::ExtraStarted || event.kind == RunEventKind::ExtraEnded ||
            event.kind == RunEventKind::ExtraCounted)
            events.push_back(event);
    }
};

constexpr int kFramesPerSecond = 60;

}  // namespace

TEST_F(FillTest, EachTimedExtraHoldsItsFlagsForItsTimeThenClearsThem) {
    // Two predicates are needed because "not all flags set" is weaker than "no flag set": after
    // the end, a single leftover flag would pass the negation of flags but is caught by anyFlag.
    struct Case {
        int type;
        int seconds;
        std::function<bool(const RunProbe&)> flags;  ///< all of the extra's flags set
        std::function<bool(const RunProbe&)> anyFlag;
    };
    const std::vector<Case> cases = {
        {kExtrasTypeExtraLife, 20,
         [](const RunProbe& r) { return r.power(Power::ExtraLife) && r.power(Power::WallBreaking); },
         [](const RunProbe& r) { return r.power(Power::ExtraLife) || r.power(Power::WallBreaking); }},
        {kExtrasTypeBrokenWallSpecial, 15,
         [](const RunProbe& r) { return r.power(Power::Magnet) && r.power(Power::WallBreaking); },
         [](const RunProbe& r) { return r.power(Power::Magnet) || r.power(Power::WallBreaking); }},
        {kExtrasTypeWideLaneSpecial, 10, [](const RunProbe& r) { return r.wideLane() && r.straightCave(); },
         [](const RunProbe& r) { return r.wideLane() || r.straightCave(); }},
    };
    for (const Case& c : cases) {
        // Each case gets a new run, so that no flag or timer of the case before can reach into
        // this one.
        stopRun();
        startFilledRun();
        step(2);
        RunProbe run = probe();
        ASSERT_TRUE(run.extras()) << "a normal run has its extras";
        ExtraLog heard;
        run.events().add(&heard);
        run.extras()->initWithExtras(c.type);
        EXPECT_TRUE(c.flags(run)) << c.type << " at its start";
        EXPECT_EQ(c.type, run.extraRunning());
        // Stops the test here when nothing was heard, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(heard.events.empty());
        // The start is looked for at the back because an extra that keeps a counter announces its
        // count before its start.
        const RunEvent started = heard.events.back();
        EXPECT_EQ(RunEventKind::ExtraStarted, started.kind) << c.type;
        EXPECT_EQ(c.type, started.detail);
        EXPECT_EQ(c.seconds, started.value);
        // Started between frames, an extra's time is its next seconds x 60 updates; the last
        // of them ends it.
        step(c.seconds * kFramesPerSecond - 1);
        // For the 20-second extra this is after update 1199 of 1200, for the 10-second one after
        // 599 of 600. Together with the single step below it pins the end to one exact update.
        EXPECT_TRUE(c.flags(run)) << c.type << " one update before its end";
        step(1);
        EXPECT_FALSE(c.anyFlag(run)) << c.type << " after " << c.seconds << " s";
        EXPECT_EQ(0, run.extraRunning());
        EXPECT_EQ(RunEventKind::ExtraEnded, heard.events.back().kind) << c.type;
        EXPECT_EQ(c.type, heard.events.back().detail);
        run.events().remove(&heard);
    }
}

// The rocket's parts end at three different times, counted here in updates from its start: flame
// and timer at 180 (3 s), powered flight at 210 (3.5 s) and wall breaking at 390 (6.5 s). The
// checks fall at updates 180, 211 and 391, so the last two leave one update to spare.
TEST_F(FillTest, RocketSpecialFliesPoweredAndItsFlameAndTimerEndAfterThreeSeconds) {
    startFilledRun();
    step(2);
    RunProbe run = probe();
    ExtraLog heard;
    run.events().add(&heard);
    run.extras()->initWithExtras(kExtrasTypeRocketSpecial);
    EXPECT_TRUE(run.power(Power::PoweredFlight) && run.power(Power::WallBreaking));
    EXPECT_EQ(Extras::kRocketSeconds, heard.events.back().value);
    step(3 * kFramesPerSecond);
    EXPECT_EQ(RunEventKind::ExtraEnded, heard.events.back().kind) << "flame and timer end at 3 s";
    EXPECT_TRUE(run.power(Power::PoweredFlight)) << "the speed lasts 3.5 s";
    step(kFramesPerSecond / 2 + 1);
    EXPECT_FALSE(run.power(Power::PoweredFlight));
    EXPECT_TRUE(run.power(Power::WallBreaking)) << "wall breaking lasts 3 s longer";
    step(3 * kFramesPerSecond);
    EXPECT_FALSE(run.power(Power::WallBreaking));
    run.events().remove(&heard);
}

TEST_F(FillTest, EndOfAnExtraClearsItsFlagsWhateverSetThemMeanwhile) {
    startFilledRun();
    step(2);
    RunProbe run = probe();
    run.extras()->initWithExtras(kExtrasTypeBrokenWallSpecial);
    step(60);
    // Sets a flag that the extra already holds, one second into its 15. The flag has no owner or
    // count, so the extra's end clears it for both: 60 + 14 x 60 = 900 updates is exactly that
    // end.
    run.setPower(Power::Magnet, true);  // as a speed burst would
    step(14 * kFramesPerSecond);
    EXPECT_FALSE(run.power(Power::Magnet));
}

TEST_F(FillTest, MysteryBoxDrawsOneOfTheFourAndCountsTheBoxOpened) {
    std::set<int> drawn;
    // Each seed gives one new run and one draw. The 24 draws together must produce all four
    // extras, so a change in how a run uses its random numbers can alter what is drawn here.
    for (long seed = 1; seed <= 24; ++seed) {
        stopRun();
        startFilledRun(PieceShape::Box, seed);
        // A known count just before the box is opened, so that both the event's value and the
        // stored count must read 10.
        Utility::setMysteryBoxCount(9);
        RunProbe run = probe();
        ExtraLog heard;
        run.events().add(&heard);
        run.extras()->initWithExtras(kExtrasTypeMysteryBox);
        // The drawn extra's start (after its own counter, if it keeps one), then the box's count.
        std::vector<RunEvent> starts;
        for (const RunEvent& e : heard.events)
            if (e.kind == RunEventKind::ExtraStarted) starts.push_back(e);
        // Exactly one start is allowed: the box announces the extra it drew and reports itself
        // through a counted event, not through a start of its own.
        ASSERT_EQ(1u, starts.size());
        const RunEvent& start = starts.front();
        EXPECT_GE(start.detail, kExtrasTypeRocketSpecial);
        EXPECT_LE(start.detail, kExtrasTypeWideLaneSpecial);
        EXPECT_EQ(start.detail, run.extraRunning()) << "the flags are those of the extra drawn";
        // A set drops repeated draws, so the final comparison asks which types came up and not how
        // often.
        drawn.insert(start.detail);
        const RunEvent& box = heard.events.back();
        EXPECT_EQ(RunEventKind::ExtraCounted, box.kind);
        EXPECT_EQ(kExtrasTypeMysteryBox, box.detail);
        EXPECT_EQ(10, box.value);
        EXPECT_EQ(10, Utility::getMysteryBoxCount());
        run.events().remove(&heard);
    }
    EXPECT_EQ((std::set<int>{501, 502, 503, 504}), drawn) << "all four, never another box";
}

TEST_F(FillTest, WideLaneAndBrokenWallSpecialsKeepTheirCounters) {
    startFilledRun();
    RunProbe run = probe();
    // The stored total grows by the extra's full 10 seconds as soon as it starts, 110 + 10 = 120,
    // before a single frame is stepped. The run's own figure must show the same total.
    Utility::setTotalWideLaneSeconds(110);
    run.extras()->initWithExtras(kExtrasTypeWideLaneSpecial);
    EXPECT_EQ(120, Utility::getTotalWideLaneSeconds());
    EXPECT_EQ(120, run.wideLaneSecondsTotal());
    step(10 * kFramesPerSecond);
    EXPECT_FALSE(run.straightCave()) << "a straight cave turns wavy after the wide lane";

    Utility::setBrokenWallSpecialsStarted(4);
    run.extras()->initWithExtras(kExtrasTypeBrokenWallSpecial);
    // The run counts from its own beginning and gives 1, while the stored count goes on from the 4
    // set above and gives 5.
    EXPECT_EQ(1, run.brokenWallSpecialCount());
    EXPECT_EQ(5, Utility::getBrokenWallSpecialsStarted());

    run.extras()->initWithExtras(499);
    // One past 504, the highest type a box can draw. The special started above is still running,
    // so a refused type must leave it in place as well as start nothing.
    run.extras()->initWithExtras(505);
    EXPECT_EQ(kExtrasTypeBrokenWallSpecial, run.extraRunning()) << "other values start nothing";
}

TEST_F(FillTest, WideLaneOpensTheCaveWhileItScrollsOn) {
    startFilledRun();
    step(2);
    RunProbe run = probe();
    const float h = run.screenSize().height;
    // The ceiling 40 points low, as a wavy phase may leave it: the lane opens from there.
    for (RandomParallaxBg* piece : run.cavePieces(CavePool::CeilingGrass))
        if (piece->inUse) piece->getSprite()->setPositionY(piece->getSprite()->getPositionY() - 40.f);
    tw::Sprite* edge = run.lastCeilingPiece()->getSprite();  // scrolls for the 2 s of its opening
    const float startY = edge->getPositionY();
    run.extras()->initWithExtras(kExtrasTypeWideLaneSpecial);

    // Every piece placed (or placed again) and the frame it was, to see each one's whole move.
    std::map<const RandomParallaxBg*, int> placedAt;
    // Holds where each piece stood after the previous frame, which is how the loop below
    // recognizes a piece that has been placed again.
    std::map<const RandomParallaxBg*, float> lastX;
    const CavePool chains[] = {CavePool::CeilingGrass, CavePool::CeilingRock, CavePool::FloorGrass,
                               CavePool::FloorRock};
    for (int frame = 1; frame <= 10 * kFramesPerSecond; ++frame) {
        const float x = edge->getPositionX(), y = edge->getPositionY();
        // Read before the step, together with the position, so that the expected move uses the
        // speed in force as the frame begins.
        const float speed = run.layer()->getGameSpeed();
        step(1);
        if (frame <= 2 * kFramesPerSecond) {
            ASSERT_FLOAT_EQ(x - speed, edge->getPositionX()) << "frame " << frame << ": the ceiling's edge stood still";
            // The strict rise is asked of frames 2 to 119 alone; the first and last frames of the
            // opening are left out, while the scrolling is checked on all 120.
            if (frame > 1 && frame < 2 * kFramesPerSecond) {
                EXPECT_GT(edge->getPositionY(), y) << "frame " << frame << ": the ceiling did not rise";
            }
        }
        for (CavePool pool : chains) {
            for (const RandomParallaxBg* piece : run.cavePieces(pool)) {
                const float px = piece->getSprite()->getPositionX();
                if (!piece->inUse) {
                    // A piece that goes out of use loses its date, so it is not measured at the
                    // end unless it is placed again.
                    placedAt.erase(piece);
                } else if (!lastX.count(piece) || px > lastX[piece]) {
                    // Pieces scroll to the left, so an x larger than the last one means the piece
                    // was put back on the right. Pieces in use when first seen are dated frame 1,
                    // the frame in which the lane starts to open.
                    placedAt[piece] = frame;
                }
                // Updated for unused pieces too, so that the next comparison is with the frame
                // just before.
                lastX[piece] = px;
            }
        }
    }
    EXPECT_NEAR(run::kWideCeilingHeight * h, edge->getPositionY(), 0.01f) << "from " << startY;
    // Pieces that have had their 2 s, those placed during the extra too, stand where the lane
    // is widest: 1.6 h for the ceiling, -0.6 h for the floor.
    int opened = 0;
    for (CavePool pool : chains) {
        for (const RandomParallaxBg* piece : run.cavePieces(pool)) {
            const auto placed = placedAt.find(piece);
            // Skips pieces without a date and those placed after frame 475 (8 x 60 - 5). A piece
            // placed at 475 has had 125 frames by frame 600: the 120 of its opening and 5 to
            // spare.
            if (placed == placedAt.end() || placed->second > 8 * kFramesPerSecond - 5) continue;
            const bool ceiling = pool == CavePool::CeilingGrass || pool == CavePool::CeilingRock;
            // The heights are fractions of the screen height: with h = 320 a ceiling piece stands
            // at 512 and a floor piece at -192, both outside the screen.
            EXPECT_NEAR((ceiling ? run::kWideCeilingHeight : run::kWideFloorHeight) * h, piece->getSprite()->getPositionY(), 0.01f)
                << (ceiling ? "ceiling" : "floor") << " piece placed at frame " << placed->second;
            ++opened;
        }
    }
    // Guards against a loop that skipped its pieces and so passed without measuring anything.
    EXPECT_GE(opened, 4) << "pieces placed during the extra";
}

// The counterpart of the check that a normal run has its extras: code that uses them must allow
// for a run without them.
TEST_F(RunTest, HelpRunHasNoExtras) {
    startRun(PieceShape::Box, kSceneTypeHelp);
    EXPECT_FALSE(probe().extras());
}
