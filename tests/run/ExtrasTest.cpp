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
    std::vector<RunEvent> events;
    void onRunEvent(GameLayer&, const RunEvent& event) override {
        if (event.kind == RunEventKind::ExtraStarted || event.kind == RunEventKind::ExtraEnded ||
            event.kind == RunEventKind::ExtraCounted)
            events.push_back(event);
    }
};

constexpr int kFramesPerSecond = 60;

}  // namespace

TEST_F(FillTest, EachTimedExtraHoldsItsFlagsForItsTimeThenClearsThem) {
    struct Case {
        int type;
        int seconds;
        std::function<bool(const RunState&)> flags;  ///< all of the extra's flags set
        std::function<bool(const RunState&)> anyFlag;
    };
    const std::vector<Case> cases = {
        {kExtrasTypeExtraLife, 20, [](const RunState& s) { return s.extraLifeActive && s.wallBreaking; },
         [](const RunState& s) { return s.extraLifeActive || s.wallBreaking; }},
        {kExtrasTypeBrokenWallSpecial, 15, [](const RunState& s) { return s.magnetActive && s.wallBreaking; },
         [](const RunState& s) { return s.magnetActive || s.wallBreaking; }},
        {kExtrasTypeWideLaneSpecial, 10, [](const RunState& s) { return s.wideLane && s.straightCave; },
         [](const RunState& s) { return s.wideLane || s.straightCave; }},
    };
    for (const Case& c : cases) {
        stopRun();
        startFilledRun();
        step(2);
        GameLayer* run = layer();
        ASSERT_TRUE(run->extras) << "a normal run has its extras";
        ExtraLog heard;
        run->events().add(&heard);
        run->extras->initWithExtras(run, c.type);
        EXPECT_TRUE(c.flags(run->state)) << c.type << " at its start";
        EXPECT_EQ(c.type, run->state.extraRunning);
        ASSERT_FALSE(heard.events.empty());
        const RunEvent started = heard.events.back();
        EXPECT_EQ(RunEventKind::ExtraStarted, started.kind) << c.type;
        EXPECT_EQ(c.type, started.detail);
        EXPECT_EQ(c.seconds, started.value);
        // Started between frames, an extra's time is its next seconds x 60 updates; the last
        // of them ends it.
        step(c.seconds * kFramesPerSecond - 1);
        EXPECT_TRUE(c.flags(run->state)) << c.type << " one update before its end";
        step(1);
        EXPECT_FALSE(c.anyFlag(run->state)) << c.type << " after " << c.seconds << " s";
        EXPECT_EQ(0, run->state.extraRunning);
        EXPECT_EQ(RunEventKind::ExtraEnded, heard.events.back().kind) << c.type;
        EXPECT_EQ(c.type, heard.events.back().detail);
        run->events().remove(&heard);
    }
}

TEST_F(FillTest, RocketSpecialFliesPoweredAndItsFlameAndTimerEndAfterThreeSeconds) {
    startFilledRun();
    step(2);
    GameLayer* run = layer();
    ExtraLog heard;
    run->events().add(&heard);
    run->extras->initWithExtras(run, kExtrasTypeRocketSpecial);
    EXPECT_TRUE(run->state.poweredFlight && run->state.wallBreaking);
    EXPECT_EQ(Extras::kRocketSeconds, heard.events.back().value);
    step(3 * kFramesPerSecond);
    EXPECT_EQ(RunEventKind::ExtraEnded, heard.events.back().kind) << "flame and timer end at 3 s";
    EXPECT_TRUE(run->state.poweredFlight) << "the speed lasts 3.5 s";
    step(kFramesPerSecond / 2 + 1);
    EXPECT_FALSE(run->state.poweredFlight);
    EXPECT_TRUE(run->state.wallBreaking) << "wall breaking lasts 3 s longer";
    step(3 * kFramesPerSecond);
    EXPECT_FALSE(run->state.wallBreaking);
    run->events().remove(&heard);
}

TEST_F(FillTest, EndOfAnExtraClearsItsFlagsWhateverSetThemMeanwhile) {
    startFilledRun();
    step(2);
    GameLayer* run = layer();
    run->extras->initWithExtras(run, kExtrasTypeBrokenWallSpecial);
    step(60);
    run->state.magnetActive = true;  // as a speed burst would
    step(14 * kFramesPerSecond);
    EXPECT_FALSE(run->state.magnetActive);
}

TEST_F(FillTest, MysteryBoxDrawsOneOfTheFourAndCountsTheBoxOpened) {
    std::set<int> drawn;
    for (long seed = 1; seed <= 24; ++seed) {
        stopRun();
        startFilledRun(PieceShape::Box, seed);
        Utility::setMysteryBoxCount(9);
        GameLayer* run = layer();
        ExtraLog heard;
        run->events().add(&heard);
        run->extras->initWithExtras(run, kExtrasTypeMysteryBox);
        // The drawn extra's start (after its own counter, if it keeps one), then the box's count.
        std::vector<RunEvent> starts;
        for (const RunEvent& e : heard.events)
            if (e.kind == RunEventKind::ExtraStarted) starts.push_back(e);
        ASSERT_EQ(1u, starts.size());
        const RunEvent& start = starts.front();
        EXPECT_GE(start.detail, kExtrasTypeRocketSpecial);
        EXPECT_LE(start.detail, kExtrasTypeWideLaneSpecial);
        EXPECT_EQ(start.detail, run->state.extraRunning) << "the flags are those of the extra drawn";
        drawn.insert(start.detail);
        const RunEvent& box = heard.events.back();
        EXPECT_EQ(RunEventKind::ExtraCounted, box.kind);
        EXPECT_EQ(kExtrasTypeMysteryBox, box.detail);
        EXPECT_EQ(10, box.value);
        EXPECT_EQ(10, Utility::getMysteryBoxCount());
        run->events().remove(&heard);
    }
    EXPECT_EQ((std::set<int>{501, 502, 503, 504}), drawn) << "all four, never another box";
}

TEST_F(FillTest, WideLaneAndBrokenWallSpecialsKeepTheirCounters) {
    startFilledRun();
    GameLayer* run = layer();
    Utility::setTotalWideLaneSeconds(110);
    run->extras->initWithExtras(run, kExtrasTypeWideLaneSpecial);
    EXPECT_EQ(120, Utility::getTotalWideLaneSeconds());
    EXPECT_EQ(120, run->state.wideLaneSecondsTotal);
    step(10 * kFramesPerSecond);
    EXPECT_FALSE(run->state.straightCave) << "a straight cave turns wavy after the wide lane";

    Utility::setBrokenWallSpecialsStarted(4);
    run->extras->initWithExtras(run, kExtrasTypeBrokenWallSpecial);
    EXPECT_EQ(1, run->state.brokenWallSpecialCount);
    EXPECT_EQ(5, Utility::getBrokenWallSpecialsStarted());

    run->extras->initWithExtras(run, 499);
    run->extras->initWithExtras(run, 505);
    EXPECT_EQ(kExtrasTypeBrokenWallSpecial, run->state.extraRunning) << "other values start nothing";
}

TEST_F(FillTest, WideLaneOpensTheCaveWhileItScrollsOn) {
    startFilledRun();
    step(2);
    GameLayer* run = layer();
    const float h = run->winSize.height;
    // The ceiling 40 points low, as a wavy phase may leave it: the lane opens from there.
    for (const auto& piece : run->upperWithGrassPieces)
        if (piece->inUse) piece->getSprite()->setPositionY(piece->getSprite()->getPositionY() - 40.f);
    tw::Sprite* edge = run->lastUpperPiece->getSprite();  // scrolls for the 2 s of its opening
    const float startY = edge->getPositionY();
    run->extras->initWithExtras(run, kExtrasTypeWideLaneSpecial);

    // Every piece placed (or placed again) and the frame it was, to see each one's whole move.
    std::map<const RandomParallaxBg*, int> placedAt;
    std::map<const RandomParallaxBg*, float> lastX;
    const auto chains = {&run->upperWithGrassPieces, &run->upperWithoutGrassPieces, &run->lowerWithGrassPieces,
                         &run->lowerWithoutGrassPieces};
    for (int frame = 1; frame <= 10 * kFramesPerSecond; ++frame) {
        const float x = edge->getPositionX(), y = edge->getPositionY();
        const float speed = run->getGameSpeed();
        step(1);
        if (frame <= 2 * kFramesPerSecond) {
            ASSERT_FLOAT_EQ(x - speed, edge->getPositionX()) << "frame " << frame << ": the ceiling's edge stood still";
            if (frame > 1 && frame < 2 * kFramesPerSecond) {
                EXPECT_GT(edge->getPositionY(), y) << "frame " << frame << ": the ceiling did not rise";
            }
        }
        for (const auto* pool : chains) {
            for (const auto& piece : *pool) {
                const float px = piece->getSprite()->getPositionX();
                if (!piece->inUse) {
                    placedAt.erase(piece.get());
                } else if (!lastX.count(piece.get()) || px > lastX[piece.get()]) {
                    placedAt[piece.get()] = frame;
                }
                lastX[piece.get()] = px;
            }
        }
    }
    EXPECT_NEAR(run::kWideCeilingHeight * h, edge->getPositionY(), 0.01f) << "from " << startY;
    // Pieces that have had their 2 s, those placed during the extra too, stand where the lane
    // is widest: 1.6 h for the ceiling, -0.6 h for the floor.
    int opened = 0;
    for (const auto* pool : chains) {
        for (const auto& piece : *pool) {
            const auto placed = placedAt.find(piece.get());
            if (placed == placedAt.end() || placed->second > 8 * kFramesPerSecond - 5) continue;
            const bool ceiling = pool == &run->upperWithGrassPieces || pool == &run->upperWithoutGrassPieces;
            EXPECT_NEAR((ceiling ? run::kWideCeilingHeight : run::kWideFloorHeight) * h, piece->getSprite()->getPositionY(), 0.01f)
                << (ceiling ? "ceiling" : "floor") << " piece placed at frame " << placed->second;
            ++opened;
        }
    }
    EXPECT_GE(opened, 4) << "pieces placed during the extra";
}

TEST_F(RunTest, HelpRunHasNoExtras) {
    startRun(PieceShape::Box, kSceneTypeHelp);
    EXPECT_FALSE(layer()->extras);
}
