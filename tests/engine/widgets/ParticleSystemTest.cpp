// Particle system nodes: loading a particle plist, the total-particle override, removal when
// finished, the fallback for missing files, and repeatable results under a seed.
#include <gtest/gtest.h>

#include <vector>  // std::vector

#include "engine/core/Log.h"              // Log::recentLines
#include "engine/io/Plist.h"              // Plist::writeDictionary
#include "engine/render/ParticleSystem.h" // ParticleSystem
#include "tests/engine/io/TempDir.h"      // tw_test::TempDir
#include "tests/engine/widgets/StageFixture.h"

namespace tw {
namespace {

// Loads emitter plists, either written on the spot or taken from the game's resources, and steps
// the stage frame by frame while reading particle counts, positions and the parent link. burst
// supplies the settings as a map, a test may change an entry, and writeBurst turns the map into a
// file that ParticleSystem::create can load. Seeds come from a static stream, so the tests that
// compare runs reset it before creating anything. A test that questions a system after it has
// removed itself holds a RefPtr to it from before the first frame.
ValueMap burst(const std::string& texture) {
    ValueMap map;
    map["textureFileName"] = Value(texture);
    map["maxParticles"] = Value(50);
    map["duration"] = Value(0.25);
    map["emissionRate"] = Value(120.0);
    map["particleLifespan"] = Value(0.5);
    map["angle"] = Value(90.0);
    map["angleVariance"] = Value(45.0);
    map["speed"] = Value(80.0);
    map["startParticleSize"] = Value(12.0);
    map["finishParticleSize"] = Value(2.0);
    map["blendAdditive"] = Value(true);
    return map;
}

class ParticleSystemTest : public StageTest {
protected:
    // Returns the path even when writing fails: the EXPECT marks the test as failed but lets it
    // run on, so a later load error may only be a consequence.
    std::string writeBurst(const std::string& name, const ValueMap& map) {
        const std::string path = dir.file(name);
        EXPECT_TRUE(Plist::writeDictionary(map, path));
        return path;
    }
    tw_test::TempDir dir;
};

TEST_F(ParticleSystemTest, OverriddenTotalCapsParticlesAndFinishedSystemRemovesItself) {
    // Emptied first so that the search below can only match a line logged by this load.
    Log::clearRecent();
    ParticleSystem* system = ParticleSystem::create(writeBurst("burst.plist", burst(widgetFixture("spark.png"))));
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system->getTexture(), nullptr);
    EXPECT_TRUE(system->isBlendAdditive());
    EXPECT_NE(Log::recentLines().find("PARTICLE: loaded"), std::string::npos) << Log::recentLines();
    // Overrides the 50 from the file. Emission alone would stop at 0.25 s × 120 = 30, below 50, so
    // only this cap can hold the count at 10.
    system->setTotalParticles(10);
    system->setAutoRemoveOnFinish(true);
    system->setPosition(Vec2(240, 160));
    scene->addChild(system, 1);
    // Once removed from the scene the system could lose its last reference; this one keeps it
    // valid for the getParent and getParticleCount calls at the end.
    RefPtr<ParticleSystem> watch(system);

    int most = 0;
    for (int frame = 0; frame < 15; ++frame) {
        // At two particles a frame the cap is reached after about five frames, and none expires
        // before frame 30, so sampling after each frame catches the peak.
        frames(1);
        most = std::max(most, system->getParticleCount());
    }
    EXPECT_EQ(most, 10) << "120 per second would make 30 in 15 frames without the cap";
    EXPECT_FALSE(system->isActive()) << "0.25 s of emission is over";
    // Emission has ended but particles are still alive, so automatic removal must wait for them.
    EXPECT_EQ(system->getParent(), scene);
    // 15 + 40 = 55 frames, about 0.92 s, which passes the latest possible end of 0.25 + 0.5 = 0.75
    // s.
    frames(40);  // the last particles live half a second
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, TheGamesWallBurstFindsItsTextureAndEnds) {
    // As a wall smash uses it: 10 particles in total, removed when finished.
    ParticleSystem* system =
        ParticleSystem::create(std::string(TW_RESOURCES_DIR) + "/Particles/HD/nawBrokenWallParticles.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system->getTexture(), nullptr) << "the texture sits next to the plist";
    system->setTotalParticles(10);
    system->setAutoRemoveOnFinish(true);
    system->setPosition(Vec2(240, 160));
    scene->addChild(system, 1);
    RefPtr<ParticleSystem> watch(system);
    int most = 0, frame = 0;
    // Stops as soon as the system leaves the scene; the limit of 600 frames keeps a system that
    // never finishes from hanging the test.
    for (; frame < 600 && system->getParent(); ++frame) {
        frames(1);
        most = std::max(most, system->getParticleCount());
    }
    EXPECT_EQ(most, 10);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_LT(frame, 120) << "a short burst is gone within two seconds";
}

TEST_F(ParticleSystemTest, MissingFilesGiveAQuietFinishedSystem) {
    ParticleSystem* missing = ParticleSystem::create(dir.file("absent.plist"));
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->isFinished());
    missing->setAutoRemoveOnFinish(true);
    scene->addChild(missing);
    // One frame is enough, since a system that starts out finished has no particles to wait for.
    frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    Log::clearRecent();
    ValueMap map = burst("no-such-picture.png");
    // Far above the limit, to show that the total is clamped to kMaxParticles and counted in the
    // log as one clamped value.
    map["maxParticles"] = Value(999999999);
    ParticleSystem* untextured = ParticleSystem::create(writeBurst("plain.plist", map));
    ASSERT_NE(untextured, nullptr);
    EXPECT_EQ(untextured->getTexture(), nullptr);
    EXPECT_EQ(untextured->getTotalParticles(), ParticleSettings::kMaxParticles);
    const std::string log = Log::recentLines();
    EXPECT_NE(log.find("missing texture"), std::string::npos) << log;
    EXPECT_NE(log.find("1 absurd values clamped"), std::string::npos) << log;
}

TEST_F(ParticleSystemTest, SameSeedSameFrames) {
    const std::string file = writeBurst("burst.plist", burst(widgetFixture("spark.png")));
    auto run = [&] {
        // Reseeding comes before create and in each run; otherwise the second run would carry on
        // from where the first left the stream.
        ParticleSystem::setRandomSeed(1234);
        ParticleSystem* system = ParticleSystem::create(file);
        system->setPosition(Vec2(100, 100));
        scene->addChild(system);
        frames(10);
        // Copied out before removeFromParent, because after the frames above the scene may hold
        // the only reference to the system.
        std::vector<Vec2> positions;
        for (int i = 0; i < system->getParticleCount(); ++i) positions.push_back(system->emitter().particles()[i].position);
        system->removeFromParent();
        return positions;
    };
    const std::vector<Vec2> first = run();
    const std::vector<Vec2> second = run();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

// A pooled system (a smash's chips) must show, at every restart, what a system made new at that
// moment shows, and draw from the seed stream exactly as such new systems do: a run with pooled
// systems looks and plays the same as one that makes them afresh.
TEST_F(ParticleSystemTest, RestartedSystemShowsWhatANewSystemWouldAndDrawsTheSameSeeds) {
    const std::string file = writeBurst("burst.plist", burst(widgetFixture("spark.png")));
    struct Showing {
        std::vector<Vec2> positions;
        uint64_t streamAfter;
    };
    // Two showings, each until the system has finished and left the stage.
    auto show = [&](ParticleSystem* (*next)(RefPtr<ParticleSystem>&, const std::string&)) {
        // Seeded once for both showings, not before each, so an extra or missing draw in the first
        // also shifts the second.
        ParticleSystem::setRandomSeed(77);
        // Outlives the loop so a pooled system survives leaving the scene between showings. The
        // fresh variant leaves it null.
        RefPtr<ParticleSystem> kept;
        std::vector<Showing> showings;
        for (int showing = 0; showing < 2; ++showing) {
            ParticleSystem* system = next(kept, file);
            // A different place each time, 100 then 150, so particles left at the earlier position
            // would show up in the comparison.
            system->setPosition(Vec2(100.f + 50.f * showing, 100.f));
            system->setAutoRemoveOnFinish(true);
            scene->addChild(system, 1);
            RefPtr<ParticleSystem> watch(system);
            frames(10);
            // The stream state is taken at the same frame as the positions, so equal pictures made
            // with a different number of draws still fail.
            Showing seen{{}, ParticleSystem::randomState()};
            for (int i = 0; i < system->getParticleCount(); ++i) seen.positions.push_back(system->emitter().particles()[i].position);
            frames(120);
            EXPECT_EQ(nullptr, system->getParent()) << "showing " << showing << " must have finished";
            showings.push_back(seen);
        }
        return showings;
    };
    const std::vector<Showing> fresh = show([](RefPtr<ParticleSystem>&, const std::string& plist) {
        ParticleSystem* system = ParticleSystem::create(plist);
        system->setTotalParticles(10);
        return system;
    });
    const std::vector<Showing> restarted = show([](RefPtr<ParticleSystem>& kept, const std::string& plist) {
        if (!kept) {
            const uint64_t before = ParticleSystem::randomState();
            kept = ParticleSystem::createForRestarts(plist);
            // Set only once, so the cap has to survive restarts: without it ten frames would give
            // about 20 particles instead of 10.
            kept->setTotalParticles(10);
            EXPECT_EQ(before, ParticleSystem::randomState()) << "making it must draw no seed";
            EXPECT_TRUE(kept->isFinished()) << "it waits, stopped, for its first restart";
        }
        kept->restartSystem();
        return kept.get();
    });
    // Both sizes are checked first because the loop indexes the two vectors together.
    ASSERT_EQ(2u, fresh.size());
    ASSERT_EQ(2u, restarted.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
        // Two empty lists would compare equal and prove nothing.
        ASSERT_FALSE(fresh[i].positions.empty());
        EXPECT_EQ(fresh[i].positions, restarted[i].positions) << "showing " << i;
        EXPECT_EQ(fresh[i].streamAfter, restarted[i].streamAfter) << "showing " << i;
    }
}

}  // namespace
}  // namespace tw
