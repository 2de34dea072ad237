// Checks the particle effects of both device classes through the engine's own plist reader and
// particle emitter: every documented key is present with a sane value, the texture sits next to
// the plist, one-shot effects end (so the game can remove them) while the star trail keeps
// going, and the Normal class is the HD effect at half the size. Also draws a few frames of
// each effect into <build>/debug/ for a look.
#include "engine/io/Plist.h"              // tw::Plist::readFile
#include "engine/render/ParticleEmitter.h"  // tw::ParticleSettings, tw::ParticleEmitter

#include <gtest/gtest.h>

#include <cairo.h>  // cairo_image_surface_create_from_png, cairo_mask_surface

#include <cmath>       // std::cos, std::sin
#include <filesystem>  // std::filesystem::create_directories
#include <string>      // std::string

namespace {

const std::string kParticles = std::string(TW_RESOURCES_DIR) + "/Particles/";

const char* const kKeys[] = {
    "textureFileName", "maxParticles", "duration", "emissionRate", "particleLifespan",
    "particleLifespanVariance", "angle", "angleVariance", "speed", "speedVariance", "gravityx",
    "gravityy", "sourcePositionVariancex", "sourcePositionVariancey", "startParticleSize",
    "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance",
    "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
    "startColorVarianceRed", "startColorVarianceGreen", "startColorVarianceBlue",
    "startColorVarianceAlpha", "finishColorRed", "finishColorGreen", "finishColorBlue",
    "finishColorAlpha", "finishColorVarianceRed", "finishColorVarianceGreen",
    "finishColorVarianceBlue", "finishColorVarianceAlpha", "blendAdditive", "rotationStart",
    "rotationStartVariance", "rotationEnd", "rotationEndVariance"};

struct EffectCase {
    const char* file;
    bool endless;    // the star trail runs until the game removes it
    int gameTotal;   // particle count the game sets, 0 = the file's own
};
const EffectCase kEffects[] = {{"grassParticle.plist", false, 10},
                               {"nawBrokenWallParticles.plist", false, 10},
                               {"newStarsParticle.plist", true, 10},
                               {"finishStars.plist", false, 0}};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.file; }

tw::ValueMap load(const std::string& path) {
    tw::Value root;
    std::string error;
    EXPECT_TRUE(tw::Plist::readFile(path, &root, &error)) << error;
    EXPECT_TRUE(root.isDict()) << path;
    return root.asValueMap();
}

// Draws the emitter's live particles (y up) onto `cr` around (cx, cy).
void drawParticles(cairo_t* cr, const tw::ParticleEmitter& emitter, cairo_surface_t* texture,
                   double cx, double cy) {
    const int w = cairo_image_surface_get_width(texture);
    cairo_set_operator(cr, emitter.settings().additive ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
    for (int i = 0; i < emitter.particleCount(); ++i) {
        const tw::Particle& p = emitter.particles()[i];
        cairo_save(cr);
        cairo_translate(cr, cx + p.position.x, cy - p.position.y);
        cairo_rotate(cr, p.rotation * 3.14159265 / 180.0);
        cairo_scale(cr, p.size / w, p.size / w);
        cairo_set_source_rgba(cr, p.color.r, p.color.g, p.color.b, p.color.a);
        cairo_mask_surface(cr, texture, -w / 2.0, -w / 2.0);
        cairo_restore(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

class ParticleFile : public ::testing::TestWithParam<EffectCase> {};

TEST_P(ParticleFile, LoadsCleanlyAndBehavesLikeItsEffect) {
    const EffectCase& c = GetParam();
    float hdStartSize = 0.f;
    for (const char* deviceClass : {"HD", "Normal"}) {
        const std::string dir = kParticles + deviceClass + "/";
        const tw::ValueMap map = load(dir + c.file);
        for (const char* key : kKeys)
            EXPECT_TRUE(map.count(key)) << deviceClass << " " << c.file << " lacks " << key;
        int clamped = -1;
        const tw::ParticleSettings s = tw::ParticleSettings::fromValueMap(map, &clamped);
        EXPECT_EQ(clamped, 0) << deviceClass << " " << c.file << " has out-of-range values";
        EXPECT_EQ(s.duration < 0.f, c.endless) << c.file;
        EXPECT_GE(s.maxParticles, 10) << "the game asks for 10 particles";
        EXPECT_GT(s.startColor.a, 0.5f) << "visible at birth";

        cairo_surface_t* texture =
            cairo_image_surface_create_from_png((dir + s.textureFileName).c_str());
        ASSERT_EQ(cairo_surface_status(texture), CAIRO_STATUS_SUCCESS) << dir << s.textureFileName;
        EXPECT_EQ(cairo_image_surface_get_width(texture), cairo_image_surface_get_height(texture));
        const bool hd = std::string(deviceClass) == "HD";
        EXPECT_EQ(cairo_image_surface_get_width(texture), hd ? 64 : 32);
        if (hd) {
            hdStartSize = s.startSize;
        } else {
            EXPECT_FLOAT_EQ(s.startSize * 2.f, hdStartSize) << "Normal is HD at half size";
        }

        // Run it as the game does (60 frames a second, its particle count), drawn at three moments.
        tw::ParticleEmitter emitter;
        emitter.setup(s, 7);
        if (c.gameTotal > 0) emitter.setTotalParticles(c.gameTotal);
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 900, 300);
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.12, 0.1, 0.16);
        cairo_paint(cr);
        int most = 0, frame = 0;
        const int snapshots[] = {6, 24, 48};
        for (; frame < 5 * 60; ++frame) {
            emitter.update(1.f / 60.f, tw::Vec2(0, 0));
            most = std::max(most, emitter.particleCount());
            for (int k = 0; k < 3; ++k)
                if (frame == snapshots[k]) drawParticles(cr, emitter, texture, 150 + 300 * k, 150);
            if (emitter.isFinished()) break;
        }
        cairo_destroy(cr);
        std::filesystem::create_directories(std::string(TW_RESOURCES_DIR) + "/../debug");
        cairo_surface_write_to_png(sheet, (std::string(TW_RESOURCES_DIR) + "/../debug/particles_" +
                                           deviceClass + "_" + c.file + ".png").c_str());
        cairo_surface_destroy(sheet);
        cairo_surface_destroy(texture);

        EXPECT_GE(most, c.gameTotal > 0 ? c.gameTotal : s.maxParticles * 3 / 4)
            << c.file << " should fill the particles it is given";
        if (c.endless) {
            EXPECT_FALSE(emitter.isFinished()) << c.file << " must keep emitting";
        } else {
            EXPECT_TRUE(emitter.isFinished()) << c.file << " must end so it can be removed";
            EXPECT_LT(frame, 2 * 60) << c.file << " lingers";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Particles, ParticleFile, ::testing::ValuesIn(kEffects),
                         [](const ::testing::TestParamInfo<EffectCase>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
