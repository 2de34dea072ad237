// Draws the four particle effects of the HD class with the engine itself (particle systems in a
// scene, stepped frame by frame, rendered offscreen) and checks that each one puts visible
// pixels where it plays. The picture goes to <build>/debug/particleEffects.png for a look.
#include "engine/backend/headless/OffscreenSurface.h"  // tw::OffscreenSurface
#include "engine/core/Director.h"                      // tw::Director
#include "engine/core/Scene.h"                         // tw::Scene
#include "engine/render/ParticleSystem.h"              // tw::ParticleSystem

#include <gtest/gtest.h>

#include <filesystem>  // std::filesystem::create_directories
#include <string>      // std::string

namespace {

const std::string kHd = std::string(TW_RESOURCES_DIR) + "/Particles/HD/";

TEST(ParticleEffectsDrawn, EachEffectShowsWhereItPlays) {
    tw::Director* director = tw::Director::getInstance();
    director->reset();
    director->setFrameSize(tw::Size(1024, 768));
    director->setDesignResolutionSize(tw::Size(1024, 768));
    tw::Scene* scene = tw::Scene::create();
    director->runWithScene(scene);

    // One effect per quarter of the screen, as the game starts them.
    struct Placed {
        const char* file;
        tw::Vec2 at;
        int total;  // the game's particle count, 0 = the file's
        tw::ParticleSystem* system = nullptr;
    } effects[] = {{"grassParticle.plist", {256, 520}, 10},
                   {"nawBrokenWallParticles.plist", {768, 520}, 10},
                   {"newStarsParticle.plist", {200, 190}, 10},
                   {"finishStars.plist", {768, 200}, 0}};
    for (Placed& e : effects) {
        e.system = tw::ParticleSystem::create(kHd + e.file);
        ASSERT_NE(e.system, nullptr) << e.file;
        EXPECT_NE(e.system->getTexture(), nullptr) << e.file << ": texture not found";
        if (e.total > 0) e.system->setTotalParticles(e.total);
        e.system->setPosition(e.at);
        scene->addChild(e.system, 1);
    }
    for (int frame = 0; frame < 20; ++frame) {
        // The star trail follows a flyer moving right, as in a powered flight.
        effects[2].system->setPosition(tw::Vec2(200.f + 12.f * frame, 190.f));
        director->mainLoopStep();
    }

    auto surface = tw::OffscreenSurface::create(1024, 768);
    ASSERT_TRUE(surface);
    surface->renderer().setDesignSize(tw::Size(1024, 768));
    const tw::Color4B background(28, 24, 40, 255);
    surface->renderer().beginFrame(background);
    director->drawScene(surface->renderer());
    surface->renderer().endFrame();
    const std::string debugDir = std::string(TW_RESOURCES_DIR) + "/../debug";
    std::filesystem::create_directories(debugDir);
    EXPECT_TRUE(surface->savePng(debugDir + "/particleEffects.png"));

    // Count changed pixels in each quarter (pixel rows run top to bottom).
    for (int q = 0; q < 4; ++q) {
        const int x0 = (q % 2) * 512, y0 = (q / 2) * 384;
        int drawn = 0;
        for (int y = y0; y < y0 + 384; y += 2)
            for (int x = x0; x < x0 + 512; x += 2) {
                const tw::Color4B c = surface->readPixel(x, y);
                if (c.r != background.r || c.g != background.g || c.b != background.b) ++drawn;
            }
        EXPECT_GT(drawn, 150) << effects[q].file << " shows too little";
    }
    director->reset();
}

}  // namespace
