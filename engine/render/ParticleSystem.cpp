// ParticleSystem: plist loading, per-frame emitter step, auto-removal and batched drawing.
#include "engine/render/ParticleSystem.h"

#include <algorithm>  // std::clamp
#include <cmath>      // std::cos, std::sin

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

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    const ValueMap map = Plist::readDictionary(plistFile);
    if (map.empty()) {
        // The plist reader has said why; this system stays empty and finished.
        ParticleSystem* empty = createWithSettings(ParticleSettings());
        if (empty) empty->stopSystem();
        return empty;
    }
    int clamped = 0;
    const ParticleSettings settings = ParticleSettings::fromValueMap(map, &clamped);
    Texture* texture = nullptr;
    std::string textureNote = settings.textureFileName;
    const std::string texturePath = texturePathFor(plistFile, settings.textureFileName);
    if (!texturePath.empty()) texture = TextureCache::getInstance().addImage(texturePath);
    if (!texture) textureNote = "missing texture \"" + settings.textureFileName + "\", plain squares";
    logInfo("PARTICLE: loaded %s (max %d, %s%s)", plistFile.c_str(), settings.maxParticles,
            textureNote.c_str(), clamped ? (", " + std::to_string(clamped) + " absurd values clamped").c_str() : "");
    return createWithSettings(settings, texture);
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
    texture_.reset(texture);
    geometry_.reserveQuads(static_cast<size_t>(emitter_.totalParticles()));
    scheduleUpdate();
    return true;
}

void ParticleSystem::setTotalParticles(int count) {
    emitter_.setTotalParticles(count);
    geometry_.reserveQuads(static_cast<size_t>(emitter_.totalParticles()));
}

void ParticleSystem::setTexture(Texture* texture) { texture_.reset(texture); }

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
