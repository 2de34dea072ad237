// The daily ghost's look along a recorded track: it follows the track frame by frame of the
// run's loop; where a life ends it fades out at the place of the death, after a continue it
// fades in where the next life flies, and after the track's last point it fades out for good.
#include <gtest/gtest.h>

#include "run/daily/GhostTrack.h"  // run::GhostPath

namespace {

/// Lives of 10 and 89 points with a death between them (point 10), each point at x = index.
run::Track twoLives() {
    run::Track track;
    for (int i = 0; i < 100; ++i) track.push_back({static_cast<float>(i), 50.f + static_cast<float>(i), i != 10});
    return track;
}

TEST(GhostPath, FollowsTheTrackFadesAtADeathAndAfterTheEnd) {
    const run::Track track = twoLives();
    const run::GhostPath path(track);
    constexpr float kFade = run::GhostPath::kFadeFrames;
    const struct {
        int loopFrames;
        bool shown;
        float x;  ///< the track point shown
        float opacity;
    } cases[] = {
        {0, false, 0.f, 0.f},               // before the run's first frame
        {1, true, 0.f, 1.f},                // the first point after the first frame
        {10, true, 9.f, 1.f},               // the last point of the first life
        {11, true, 9.f, 1.f - 1.f / kFade}, // the death: fading where it died
        {12, true, 9.f, 1.f - 2.f / kFade}, // the next life flies, the first still fades
        {39, true, 9.f, 1.f - 29.f / kFade},
        {40, true, 39.f, 1.f / kFade},      // then the next life fades in where it is
        {69, true, 68.f, 30.f / kFade},
        {90, true, 89.f, 1.f},
        {100, true, 99.f, 1.f},             // the track's last point
        {101, true, 99.f, 1.f - 1.f / kFade},
        {130, false, 0.f, 0.f},             // gone for good
        {100000, false, 0.f, 0.f},
    };
    for (const auto& c : cases) {
        const run::GhostLook look = path.at(c.loopFrames);
        EXPECT_EQ(c.shown, look.shown) << "after " << c.loopFrames << " frames";
        if (!c.shown) continue;
        EXPECT_FLOAT_EQ(c.x, look.x) << "after " << c.loopFrames << " frames";
        EXPECT_FLOAT_EQ(50.f + c.x, look.y) << "after " << c.loopFrames << " frames";
        EXPECT_NEAR(c.opacity, look.opacity, 1e-6f) << "after " << c.loopFrames << " frames";
    }
}

TEST(GhostPath, ATrackWithoutALiveCharacterShowsNothing) {
    const run::Track none;
    const run::Track dead = {{1.f, 2.f, false}, {3.f, 4.f, false}};
    for (const run::Track* track : {&none, &dead})
        for (int frames : {0, 1, 2, 50}) EXPECT_FALSE(run::GhostPath(*track).at(frames).shown) << frames;
}

}  // namespace
