// Writes the particle effects into <resources>/Particles/HD and <resources>/Particles/Normal:
//   grassParticle.plist           grass blades thrown up when the character scrapes grass
//   nawBrokenWallParticles.plist  stone chips bursting from a smashed wall
//   newStarsParticle.plist        an endless trail of twinkling stars (powered flight, menu)
//   finishStars.plist             one firework burst of sparks (game-over celebration)
// plus their textures. Usage: particlegen <resources dir> [assets dir]
//
// Emitter keys (root dict of each plist; the engine's ParticleSystem reads exactly these):
//   textureFileName (string)            picture next to the plist, found via the search paths
//   maxParticles (integer)              most particles alive at once
//   duration (s)                        emission time, -1 = forever
//   emissionRate (particles/s)
//   particleLifespan, particleLifespanVariance (s)
//   angle, angleVariance (degrees, 0 = +x, 90 = up, counter-clockwise)
//   speed, speedVariance (points/s)
//   gravityx, gravityy (points/s^2, y up)
//   sourcePositionVariancex, sourcePositionVariancey (points)
//   startParticleSize, startParticleSizeVariance, finishParticleSize,
//   finishParticleSizeVariance (points, side of the drawn square; finish -1 = keep start)
//   startColorRed/Green/Blue/Alpha, startColorVarianceRed/Green/Blue/Alpha (0..1)
//   finishColorRed/Green/Blue/Alpha, finishColorVarianceRed/Green/Blue/Alpha (0..1)
//   blendAdditive (bool)
//   rotationStart, rotationStartVariance, rotationEnd, rotationEndVariance (degrees, clockwise)
// Every "variance" is a +/- spread around its value. Lengths, speeds and accelerations are
// given for the HD class (1024 x 768 points) and halved for the Normal class (480 x 320).
#include "assets/mediakit/PlistWriter.h"
#include "assets/particlegen/ParticleTextures.h"

#include <cstdio>      // std::fprintf, std::printf
#include <filesystem>  // std::filesystem::create_directories
#include <string>      // std::string

namespace {

struct Rgba {
    double r, g, b, a;
};

// One effect, in HD points.
struct Emitter {
    const char* file;
    const char* texture;
    int maxParticles;
    double duration, emissionRate;
    double life, lifeVariance;
    double angle, angleVariance;
    double speed, speedVariance;
    double gravityX, gravityY;
    double spreadX, spreadY;
    double startSize, startSizeVariance, finishSize, finishSizeVariance;
    Rgba startColor, startColorVariance, finishColor, finishColorVariance;
    bool additive;
    double rotationStart, rotationStartVariance, rotationEnd, rotationEndVariance;
};

const Emitter kEmitters[] = {
    // Blades flung up and back (the cave scrolls left), falling, tumbling and fading.
    {"grassParticle.plist", "ptcGrassBlade.png", 12,
     0.25, 60.0, 0.8, 0.25, 140.0, 60.0, 230.0, 80.0, -250.0, -650.0, 14.0, 8.0,
     30.0, 8.0, 20.0, 6.0,
     {0.45, 0.85, 0.25, 1.0}, {0.10, 0.10, 0.05, 0.0}, {0.30, 0.62, 0.15, 0.0}, {0.05, 0.05, 0.05, 0.0},
     false, 0.0, 180.0, 360.0, 360.0},
    // Chips bursting forward and up from the wall, heavy enough to drop quickly.
    {"nawBrokenWallParticles.plist", "ptcRockChip.png", 12,
     0.12, 120.0, 0.9, 0.3, 40.0, 140.0, 330.0, 120.0, -200.0, -1000.0, 15.0, 25.0,
     32.0, 10.0, 20.0, 6.0,
     {0.64, 0.54, 0.44, 1.0}, {0.04, 0.04, 0.04, 0.0}, {0.45, 0.38, 0.30, 0.0}, {0.05, 0.05, 0.05, 0.0},
     false, 0.0, 180.0, 720.0, 360.0},
    // Stars streaming backwards (left) from the emitter, shrinking and glowing out.
    {"newStarsParticle.plist", "ptcStar.png", 40,
     -1.0, 24.0, 0.7, 0.25, 180.0, 30.0, 150.0, 60.0, 0.0, 0.0, 8.0, 18.0,
     34.0, 10.0, 10.0, 5.0,
     {1.0, 0.92, 0.45, 1.0}, {0.0, 0.08, 0.30, 0.0}, {1.0, 0.55, 0.20, 0.0}, {0.0, 0.20, 0.20, 0.0},
     true, 0.0, 180.0, 180.0, 180.0},
    // One round shell of sparks (little speed spread) that droop under gravity; a new burst
    // comes every second.
    {"finishStars.plist", "ptcSoftDot.png", 80,
     0.08, 1000.0, 1.1, 0.3, 90.0, 180.0, 270.0, 40.0, 0.0, -260.0, 6.0, 6.0,
     30.0, 10.0, 6.0, 3.0,
     {1.0, 0.85, 0.40, 1.0}, {0.0, 0.30, 0.50, 0.0}, {1.0, 0.35, 0.55, 0.0}, {0.0, 0.20, 0.30, 0.0},
     true, 0.0, 0.0, 0.0, 0.0},
};

void addColor(mediakit::PlistDict& d, const std::string& prefix, const Rgba& c) {
    d.addReal(prefix + "Red", c.r);
    d.addReal(prefix + "Green", c.g);
    d.addReal(prefix + "Blue", c.b);
    d.addReal(prefix + "Alpha", c.a);
}

// `scale` converts HD points to the device class's points.
bool writeEmitter(const Emitter& e, const std::filesystem::path& dir, double scale) {
    mediakit::PlistDocument doc;
    mediakit::PlistDict d = doc.root();
    d.addString("textureFileName", e.texture);
    d.addInteger("maxParticles", e.maxParticles);
    d.addReal("duration", e.duration);
    d.addReal("emissionRate", e.emissionRate);
    d.addReal("particleLifespan", e.life);
    d.addReal("particleLifespanVariance", e.lifeVariance);
    d.addReal("angle", e.angle);
    d.addReal("angleVariance", e.angleVariance);
    d.addReal("speed", e.speed * scale);
    d.addReal("speedVariance", e.speedVariance * scale);
    d.addReal("gravityx", e.gravityX * scale);
    d.addReal("gravityy", e.gravityY * scale);
    d.addReal("sourcePositionVariancex", e.spreadX * scale);
    d.addReal("sourcePositionVariancey", e.spreadY * scale);
    d.addReal("startParticleSize", e.startSize * scale);
    d.addReal("startParticleSizeVariance", e.startSizeVariance * scale);
    d.addReal("finishParticleSize", e.finishSize < 0 ? e.finishSize : e.finishSize * scale);
    d.addReal("finishParticleSizeVariance", e.finishSizeVariance * scale);
    addColor(d, "startColor", e.startColor);
    addColor(d, "startColorVariance", e.startColorVariance);
    addColor(d, "finishColor", e.finishColor);
    addColor(d, "finishColorVariance", e.finishColorVariance);
    d.addBool("blendAdditive", e.additive);
    d.addReal("rotationStart", e.rotationStart);
    d.addReal("rotationStartVariance", e.rotationStartVariance);
    d.addReal("rotationEnd", e.rotationEnd);
    d.addReal("rotationEndVariance", e.rotationEndVariance);
    return doc.save((dir / e.file).string());
}

bool writeClass(const std::filesystem::path& dir, double scale, int textureSize) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "PARTICLEGEN: cannot create %s: %s\n", dir.string().c_str(),
                     ec.message().c_str());
        return false;
    }
    const bool textures = particlegen::writeSoftDot((dir / "ptcSoftDot.png").string(), textureSize) &&
                          particlegen::writeStar((dir / "ptcStar.png").string(), textureSize) &&
                          particlegen::writeGrassBlade((dir / "ptcGrassBlade.png").string(), textureSize) &&
                          particlegen::writeRockChip((dir / "ptcRockChip.png").string(), textureSize);
    if (!textures) {
        std::fprintf(stderr, "PARTICLEGEN: cannot write the textures in %s\n", dir.string().c_str());
        return false;
    }
    for (const Emitter& e : kEmitters) {
        if (!writeEmitter(e, dir, scale)) {
            std::fprintf(stderr, "PARTICLEGEN: cannot write %s in %s\n", e.file, dir.string().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "PARTICLEGEN: usage: particlegen <resources dir> [assets dir]\n");
        return 2;
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "Particles";
    if (!writeClass(root / "HD", 1.0, 64) || !writeClass(root / "Normal", 0.5, 32)) return 1;
    std::printf("PARTICLEGEN: wrote %zu effects and 4 textures for HD and Normal\n",
                sizeof kEmitters / sizeof kEmitters[0]);
    return 0;
}
