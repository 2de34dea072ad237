// ParticleSystem: plist loading (each file parsed once per process), per-frame emitter step,
// auto-removal and batched drawing.
#include "engine/render/ParticleSystem.h"

#include <sys/stat.h>  // stat: a particle file is read again only when it changed

#include <algorithm>  // std::clamp
#include <cmath>      // std::cos, std::sin
#include <map>        // std::map

#include "engine/core/Log.h"             // logLine
#include "engine/io/FileUtils.h"         // FileUtils, joinPath, isRegularFile
#include "engine/io/Plist.h"             // Plist::readDictionary
#include "engine/render/Texture.h"       // Texture
#include "engine/render/TextureCache.h"  // TextureCache::addImage

namespace tw {
namespace {

constexpr float kPi = 3.14159265358979f;

ParticleRandom& seedStream() {
    static ParticleRandom stream(0x5EED5EEDull);
    return stream;
}

/// The particle picture sits next to its plist; otherwise it is looked up like any resource.
/// Empty when it exists nowhere.
std::string texturePathFor(const std::string& plistFile, const std::string& textureFile) {
    if (textureFile.empty()) return std::string();
    FileUtils& files = FileUtils::getInstance();
    if (FileUtils::isSafeResourceName(textureFile) && textureFile[0] != '/') {
        const std::string plistPath = files.resolvePath(plistFile);
        const size_t slash = plistPath.find_last_of('/');
        if (slash != std::string::npos) {
            const std::string beside = joinPath(plistPath.substr(0, slash), textureFile);
            if (isRegularFile(beside)) return beside;
        }
    }
    return files.resolvePath(textureFile);
}

uint8_t toByte(float unit) { return static_cast<uint8_t>(std::clamp(unit, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

void ParticleSystem::setRandomSeed(uint64_t seed) { seedStream().reseed(seed ^ 0x5EED5EEDull); }
uint64_t ParticleSystem::randomState() { return seedStream().state(); }
void ParticleSystem::setRandomState(uint64_t state) { seedStream().reseed(state); }

namespace {

/// A particle file read once: its settings and where its picture is. Kept for the process and
/// read again only when the file on disk changes (size or modification time).
struct ParsedParticles {
    ParticleSettings settings;
    std::string texturePath;
    long long size = -1;
    long long modified = -1;
};

bool sameFileVersion(const std::string& path, const ParsedParticles& parsed) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && info.st_size == parsed.size &&
           static_cast<long long>(info.st_mtime) == parsed.modified;
}

/// The parsed settings of `plistFile`, or null when it is missing or malformed (the plist
/// reader has said why). Logs one "PARTICLE: loaded" line per read.
const ParsedParticles* parsedParticles(const std::string& plistFile) {
    static std::map<std::string, ParsedParticles> parsed;  // by resolved path
    const std::string path = FileUtils::getInstance().resolvePath(plistFile);
    if (path.empty()) {
        Plist::readDictionary(plistFile);  // reports the missing file as before
        return nullptr;
    }
    const auto known = parsed.find(path);
    if (known != parsed.end() && sameFileVersion(path, known->second)) return &known->second;
    const ValueMap map = Plist::readDictionary(path);
    if (map.empty()) return nullptr;
    ParsedParticles entry;
    int clamped = 0;
    entry.settings = ParticleSettings::fromValueMap(map, &clamped);
    entry.texturePath = texturePathFor(plistFile, entry.settings.textureFileName);
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        entry.size = info.st_size;
        entry.modified = static_cast<long long>(info.st_mtime);
    }
    const std::string textureNote = entry.texturePath.empty()
                                        ? "missing texture \"" + entry.settings.textureFileName + "\", plain squares"
                                        : entry.settings.textureFileName;
    logInfo("PARTICLE: loaded %s (max %d, %s%s)", plistFile.c_str(), entry.settings.maxParticles,
            textureNote.c_str(), clamped ? (", " + std::to_string(clamped) + " absurd values clamped").c_str() : "");
    return &(parsed[path] = entry);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    const ParsedParticles* parsed = parsedParticles(plistFile);
    if (!parsed) {
        // This system stays empty and finished.
        ParticleSystem* empty = createWithSettings(ParticleSettings());
        if (empty) empty->stopSystem();
        return empty;
    }
    Texture* texture = parsed->texturePath.empty() ? nullptr : TextureCache::getInstance().addImage(parsed->texturePath);
    return createWithSettings(parsed->settings, texture);
}

ParticleSystem* ParticleSystem::createForRestarts(const std::string& plistFile) {
    // The seed it draws at creation goes back to the stream: only its restarts draw.
    const uint64_t before = randomState();
    ParticleSystem* system = create(plistFile);
    setRandomState(before);
    if (!system) return nullptr;
    system->stopSystem();
    system->unscheduleUpdate();
    return system;
}

void ParticleSystem::restartSystem() {
    emitter_.restart(seedStream().next());
    scheduleUpdate();
}

ParticleSystem* ParticleSystem::createWithSettings(const ParticleSettings& settings, Texture* texture) {
    return createAndInit<ParticleSystem>(settings, texture);
}

bool ParticleSystem::init(const ParticleSettings& settings, Texture* texture) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    ParticleSettings sane = settings;
    sane.sanitize();
    emitter_.setup(sane, seedStream().next());
    additive_ = sane.additive;
    setTexture(texture);
    geometry_.reserveQuads(static_cast<size_t>(emitter_.totalParticles()));
    scheduleUpdate();
    return true;
}

void ParticleSystem::setTotalParticles(int count) {
    emitter_.setTotalParticles(count);
    geometry_.reserveQuads(static_cast<size_t>(emitter_.totalParticles()));
}

void ParticleSystem::setTexture(Texture* texture) {
    if (texture) texture->prefetch();  // to be drawn soon
    texture_.reset(texture);
}

void ParticleSystem::update(float dt) {
    emitter_.update(dt, getPosition());
    if (autoRemoveOnFinish_ && emitter_.isFinished() && getParent()) removeFromParent(true);
}

void ParticleSystem::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    parentToWorld_ = parentToWorld;
    Node::visit(renderer, parentToWorld, parentOpacity);
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform&, uint8_t displayedOpacity) {
    const int count = emitter_.particleCount();
    if (count == 0 || displayedOpacity == 0) return;
    const Particle* particles = emitter_.particles();
    const Color3B tint = getColor();
    const UvRect whole;
    geometry_.clear();
    for (int i = 0; i < count; ++i) {
        const Particle& p = particles[i];
        if (p.size <= 0.f) continue;
        const float half = p.size * 0.5f;
        // Clockwise rotation in a y-up space.
        const float radians = p.rotation * kPi / 180.f;
        const float c = std::cos(radians), s = std::sin(radians);
        const Vec2 offsets[4] = {Vec2(-half, -half), Vec2(half, -half), Vec2(half, half), Vec2(-half, half)};
        Vec2 corners[4];
        for (int k = 0; k < 4; ++k) {
            const Vec2 o = offsets[k];
            corners[k] = parentToWorld_.apply(Vec2(p.position.x + o.x * c + o.y * s,
                                                   p.position.y - o.x * s + o.y * c));
        }
        const Color4B color(static_cast<uint8_t>(toByte(p.color.r) * tint.r / 255),
                            static_cast<uint8_t>(toByte(p.color.g) * tint.g / 255),
                            static_cast<uint8_t>(toByte(p.color.b) * tint.b / 255),
                            static_cast<uint8_t>(toByte(p.color.a) * displayedOpacity / 255));
        geometry_.addQuad(corners, whole, color);
    }
    geometry_.draw(renderer, texture_.get(), additive_ ? BlendMode::Additive : BlendMode::Alpha);
}

}  // namespace tw
